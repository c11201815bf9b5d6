#!/bin/sh
# Aggiunge Quorvia al menu delle applicazioni dell'utente che lo avvia,
# con l'icona del programma, per la cartella in cui si trova questo file.
# Si può avviare di nuovo dopo aver spostato la cartella.
set -eu
folder=$(cd "$(dirname "$0")" && pwd)
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$menu/quorvia.desktop"

# Nei file .desktop un percorso con spazi va tra virgolette, con \ " ` $
# preceduti da \ e ogni % raddoppiato.
quoted=$(printf '%s' "$folder/quorvia" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g')

mkdir -p "$menu"
grep -v -e '^Exec=' -e '^Icon=' "$folder/quorvia.desktop" >"$entry.tmp"
printf 'Exec="%s"\nIcon=%s\nPath=%s\n' "$quoted" "$folder/quorvia.png" "$folder" >>"$entry.tmp"
chmod 644 "$entry.tmp"
mv "$entry.tmp" "$entry"
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$menu" 2>/dev/null || true
fi
echo "Quorvia è stato aggiunto al menu delle applicazioni ($entry)."
