#!/usr/bin/env bash
# Runs a command beside a private CUPS print server that has a PDF queue,
# then stops the server and removes everything it set up, also when the
# command fails or is interrupted.
#
#   scripts/with-cups.sh command [argument...]
#
# The server is the machine's cupsd with a configuration of its own in a
# fresh temporary folder: it listens on a socket in that folder only, so it
# never meets the system's print server, a shop's printers or another run of
# this script (tests may run in parallel). The command finds in its
# environment:
#
#   CUPS_SERVER              the private server's socket; every CUPS client
#                            (lp, lpstat, lpadmin) and Qt's printing use it
#   QUORVIA_PRINT_QUEUE      the PDF queue (cups-pdf): each job it prints
#                            becomes one PDF file in
#   QUORVIA_PRINT_OUTPUT     a folder of its own
#   QUORVIA_DEFAULT_QUEUE    the server's default queue, which prints nothing
#                            (so a job that reaches it instead of the chosen
#                            queue shows up as a missing PDF)
#   QUORVIA_CUPS_STOP        a shell command that stops the server, for a
#                            command that wants to see printing without it
#   QUORVIA_CUPS_LOG         the server's log
#
# cups-pdf reads its settings from /etc/cups/cups-pdf-<queue>.conf (the only
# place it looks); the script writes that file for its own queue name and
# removes it again. cupsd, that file and cups-pdf need root: as another user
# the script asks sudo. It exits with the command's status, or with 1 and a
# message that says why when the server cannot be made ready.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 command [argument...]" >&2
  exit 2
fi

fail() {
  echo "with-cups: $*" >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "the print server needs root, and sudo is missing"
  as_root=(sudo)
fi

cupsd=/usr/sbin/cupsd
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$cupsd" ] || fail "$cupsd is missing: install the package cups"
[ -e "$backend" ] || fail "$backend is missing: install the package printer-driver-cups-pdf"
[ -r "$ppd" ] || fail "$ppd is missing: install the package printer-driver-cups-pdf"
for tool in lpadmin lpstat; do
  command -v "$tool" >/dev/null || fail "$tool is missing: install the package cups-client"
done

# A short folder name: the socket's path must fit in 107 bytes.
dir=$(mktemp -d /tmp/quorvia-cups.XXXXXX)
queue="quorvia-pdf-${dir##*.}"
decoy="quorvia-default-${dir##*.}"
pdfconf="/etc/cups/cups-pdf-$queue.conf"
pid=

cleanup() {
  local status=$?
  set +e
  if [ -n "$pid" ]; then
    "${as_root[@]}" kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  "${as_root[@]}" rm -f "$pdfconf"
  "${as_root[@]}" rm -rf "$dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The filters run as the user lp and must reach the spool inside.
chmod 755 "$dir"
mkdir -p "$dir/conf" "$dir/spool/tmp" "$dir/spool/cups-pdf" "$dir/cache" "$dir/state" \
         "$dir/log" "$dir/out"
socket="$dir/cups.sock"

cat >"$dir/conf/cupsd.conf" <<EOF
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice Yes
EOF

# Each job becomes "<title>-job_<id>.pdf" in the output folder.
"${as_root[@]}" tee "$pdfconf" >/dev/null <<EOF
Out $dir/out
Spool $dir/spool/cups-pdf
Log $dir/log
Label 2
EOF

# The server also ends when this script is killed outright.
"${as_root[@]}" setpriv --pdeathsig TERM \
  "$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
  </dev/null >"$dir/log/cupsd.out" 2>&1 &
pid=$!

export CUPS_SERVER="$socket"
for _ in $(seq 1 100); do
  if ! ps -p "$pid" >/dev/null; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
    pid=
    fail "cupsd stopped at once (its messages are above)"
  fi
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not answer on $socket within 10 seconds"

# The queue the test chooses, and a default that throws its jobs away.
# cups-pdf takes PostScript; pdftocairo makes it from the job's PDF with
# fonts whose text can still be read back from the PDF cups-pdf writes.
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" -o printer-error-policy=abort-job \
  -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
  fail "lpadmin could not add the PDF queue $queue"
lpadmin -p "$decoy" -E -v file:///dev/null -o printer-error-policy=abort-job 2>/dev/null ||
  fail "lpadmin could not add the queue $decoy"
lpadmin -d "$decoy" || fail "lpadmin could not make $decoy the default queue"

export QUORVIA_PRINT_QUEUE="$queue"
export QUORVIA_PRINT_OUTPUT="$dir/out"
export QUORVIA_DEFAULT_QUEUE="$decoy"
export QUORVIA_CUPS_STOP="${as_root[*]} kill -TERM $pid"
export QUORVIA_CUPS_LOG="$dir/log/error_log"

set +e
"$@"
status=$?
set -e
exit "$status"
