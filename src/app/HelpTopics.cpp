/*
 * Builds the in-app help as Italian paragraphs grouped into topics. Constant UTF-8 literal arrays,
 * one per section, are turned into fresh Qt string lists on every call and returned by topic.
 * all() lists the topics and title() gives each one a heading. paragraphs() puts together a
 * topic's paragraph list; for the general topic it joins the three work-area sections between that
 * topic's own opening and closing. ownParagraphs() gives the general topic without those borrowed
 * sections, and text() joins a topic's paragraphs into one string. Nothing is cached or kept
 * between calls.
 */
#include "app/HelpTopics.h"

namespace {

// The general paragraphs of the main menu's topic: the first one opens it,
// the others close it after the paragraphs of the three work areas.
const char *const GeneralOpening =
    "Quorvia 3.0 è un software facile e intuitivo pensato per negozianti, artigiani, piccole "
    "imprese e liberi professionisti che desiderano tenere in ordine i dati dei propri clienti e "
    "le somme incassate. In un'unica applicazione riunisce l'anagrafica dei clienti, il registro "
    "degli incassi, con le vendite e le prestazioni effettuate, e il riepilogo delle entrate di un "
    "qualsiasi periodo dell'anno, anche limitato a un singolo cliente o a un determinato prodotto "
    "o servizio.";

// Five paragraphs. The general topic shows them after the Income section, and ownParagraphs()
// shows them right after the opening, so they appear in both views. Each array element is one
// paragraph. The lines inside an element are adjacent literals that the compiler joins, so every
// line except the last must end with a space or words run together. A missing comma between
// elements would quietly merge two paragraphs and change the paragraph count.
const char *const GeneralClosing[] = {
    "Tutti gli archivi di Quorvia 3.0 possono essere esportati in un foglio di lavoro di Microsoft "
    "Excel con i pulsanti di esportazione dell'Anagrafica Clienti e del Registro Incassi. I file "
    "Clienti.xls e Registro_Operazioni.xls vengono creati nella cartella del programma e possono "
    "essere aperti con qualsiasi software in grado di gestire i file in formato XLS (ad esempio, "
    "con Open Office, Libre Office o Microsoft Office).",

    "Il software può essere utilizzato anche in una rete locale: se la cartella del programma si "
    "trova in una cartella condivisa della rete, più postazioni possono avviarlo da lì e inserire e "
    "modificare le schede degli stessi archivi nello stesso momento, senza che nessuna scheda salvata "
    "vada persa. Quando due postazioni salvano insieme, una delle due attende per qualche istante che "
    "l'altra abbia finito; se l'archivio resta occupato più a lungo, il programma lo segnala e la "
    "scheda rimane sullo schermo, pronta per essere salvata di nuovo. Se una scheda è stata modificata "
    "da un'altra postazione dopo essere stata visualizzata, prima di salvarla il programma chiede se "
    "si vogliono sostituire quelle modifiche con i dati presenti sullo schermo. Il messaggio che "
    "conferma il salvataggio appare soltanto quando la scheda è stata scritta sul disco. La cartella "
    "condivisa deve permettere il blocco dei file, come avviene normalmente nelle reti locali.",

    "Quorvia 3.0 può essere utilizzato anche su una chiavetta USB o su un disco esterno, perché "
    "tutti i dati risiedono nella cartella del programma: basta copiarvi l'intera cartella e "
    "avviare il programma da lì. Per lo stesso motivo, copiare la cartella del programma su un "
    "altro disco è il modo più rapido per fare una copia di sicurezza di tutti gli archivi, dei "
    "documenti allegati e delle cartelle dei clienti. Gli archivi, inoltre, vengono copiati ogni "
    "giorno nella cartella Backup del programma, come spiega la guida delle copie di sicurezza. "
    "Questo vale per la cartella portatile di Quorvia 3.0, che tiene i dati accanto al programma. "
    "Se invece il programma è stato installato con il pacchetto Debian (e si trova quindi in "
    "/usr/bin), ogni utente ha una propria cartella del programma, la cartella Quorvia della sua "
    "cartella personale, creata al primo avvio con la password iniziale e con questa guida. Per "
    "far lavorare più postazioni sugli stessi archivi si avvia il programma indicando la "
    "cartella condivisa, ad esempio quorvia --cartella /mnt/negozio/Quorvia, anche nella voce "
    "del menu delle applicazioni; se la cartella non contiene ancora la password, il programma "
    "vi copia quella iniziale.",

    "L'accesso al software è protetto da una password aggiornabile in qualsiasi momento con il "
    "pulsante Cambia password della finestra di accesso, indicando la vecchia password e scrivendo "
    "due volte quella nuova, che può contenere al massimo 255 caratteri. Per il primo accesso la "
    "password è \"benvenutonuovo\", da digitare senza virgolette. Le lettere maiuscole e minuscole "
    "(tranne quelle accentate) sono considerate uguali e gli spazi all'inizio e alla fine vengono "
    "ignorati. La password tiene lontano dal programma chi non la conosce, ma non cifra i dati: gli "
    "archivi, i documenti allegati e le copie di sicurezza sono normali file della cartella del "
    "programma, che chiunque possa aprire quella cartella è in grado di leggere e copiare. Per "
    "proteggerli occorre limitare l'accesso alla cartella del programma (e, in rete, alla cartella "
    "condivisa) con i permessi del sistema operativo, concedendolo soltanto alle persone autorizzate. "
    "Se il file della password (unins000.dll) manca o è danneggiato, il programma lo segnala "
    "all'accesso e lo lascia com'è. Per tornare alla password iniziale chiudere il programma, "
    "rinominare il file unins000.dll (ad esempio in unins000.vecchio) e installare di nuovo il "
    "programma nella stessa cartella: gli archivi restano come sono e la password torna quella del "
    "primo accesso. In alternativa si può copiare nella cartella del programma il file unins000.dll "
    "di una copia di sicurezza (cartella Backup), che riporta la password in uso il giorno della "
    "copia.",

    "Quorvia 3.0 è quindi l'applicazione ideale per chi desidera gestire in modo semplice e "
    "ordinato clienti, incassi e conti da saldare, tenere sotto controllo le entrate della propria "
    "attività e avere sempre con sé tutti i propri dati.",
};

// Ten paragraphs on the customer records window. They are the whole Clienti topic and also the
// first borrowed section of the general topic, so an edit here changes both. The second paragraph
// repeats, word for word, the unsaved-changes and keyboard-shortcut sentences found in Register's
// second and fourth paragraphs. Changing that wording means editing both copies, and the general
// topic, which carries both arrays, shows those sentences twice.
const char *const Customers[] = {
    "L'applicazione Anagrafica Clienti memorizza le informazioni relative alle persone e alle "
    "aziende con cui si lavora: dati anagrafici, recapiti, dati fiscali e di pagamento, documento "
    "di riconoscimento, prodotti o servizi abitualmente richiesti e questioni in sospeso. Il nome "
    "e il codice fiscale di ogni cliente archiviato possono essere importati nelle schede del "
    "Registro Incassi senza doverli digitare di nuovo. Dalla scheda è inoltre possibile controllare "
    "la validità della partita IVA, del codice fiscale, dell'IBAN e del numero di carta di credito, "
    "e scrivere una e-mail al cliente con un semplice clic.",

    "Per inserire una scheda in archivio, bisogna fare clic sul pulsante Nuovo, compilare i campi "
    "desiderati e fare clic sul pulsante Salva: l'unico dato obbligatorio è il cognome e nome o la "
    "ragione sociale del cliente. Il tasto Invio sposta il cursore sul campo successivo. Per "
    "modificare una scheda già archiviata, basta richiamarla con le frecce di navigazione in fondo "
    "alla finestra oppure con il pulsante Trova, correggere i dati e fare di nuovo clic su Salva: "
    "le modifiche sostituiscono il contenuto precedente. Il numero della scheda visualizzata "
    "compare tra le frecce di navigazione; una scheda nuova, non ancora salvata, non ha numero. Se "
    "la scheda visualizzata contiene modifiche non ancora salvate, prima di passare a un'altra "
    "scheda, di prepararne una nuova o di uscire il programma chiede se salvarle (Sì), "
    "abbandonarle (No) oppure tornare alla scheda (Annulla). "
    "Tutti i comandi si possono usare anche con la sola tastiera: il tasto Tab porta da un campo "
    "all'altro e sui pulsanti, nell'ordine in cui si leggono, e la barra spaziatrice o Invio attiva il "
    "pulsante evidenziato. Inoltre Ctrl+N prepara una nuova scheda, Ctrl+S la salva, Ctrl+F apre la "
    "ricerca, Ctrl+P la stampa, Pag su e Pag giù mostrano la scheda precedente e la successiva, "
    "Ctrl+Inizio e Ctrl+Fine la prima e l'ultima, F1 apre la guida; il tasto di ogni comando "
    "compare accanto al suo suggerimento, in fondo alla finestra.",

    "Nell'archivio anagrafico dei clienti è possibile annotare cognome, nome o ragione sociale, "
    "data, comune e provincia di nascita, sesso, telefono preferenziale, indirizzo, provincia, "
    "comune e CAP di residenza, modalità di pagamento, numeri di telefono di casa, dell'ufficio e "
    "del cellulare, fax, indirizzo e-mail, codice fiscale, numero e scadenza della carta di "
    "credito, partita IVA, IBAN, tipo e numero del documento di riconoscimento con l'ente e la data "
    "di rilascio, prodotti o servizi abitualmente richiesti, tariffa applicata, numero della "
    "tessera, questioni in sospeso e note. La provincia si può scrivere oppure scegliere "
    "dall'elenco delle sigle. Il numero della carta di credito, la partita IVA e l'IBAN si possono "
    "anche incollare scritti a gruppi separati da spazi: gli spazi vengono tolti. L'archivio "
    "conserva le lettere dell'alfabeto latino occidentale: se un campo contiene lettere che non "
    "può conservare (ad esempio Ł o ę, oppure lettere cirilliche), al salvataggio il programma le "
    "indica campo per campo e propone di salvare al loro posto le lettere più vicine (L, e), "
    "oppure di tornare alla scheda per correggerle; lo stesso vale per le schede del Registro "
    "Incassi.",

    "Se esistono importanti questioni in sospeso con la persona, è possibile descriverle nel campo "
    "Questioni in sospeso e spuntare la casella Da ricontattare prima di salvare la scheda. Il "
    "pulsante Da ricontattare mostra l'elenco di tutti i clienti contrassegnati in questo modo, "
    "ciascuno seguito dalle proprie questioni in sospeso: l'elenco si può consultare con il "
    "pulsante Trova e stampare, e un doppio clic su una voce richiama la scheda del cliente. Quando "
    "la questione è risolta, basta togliere la spunta e salvare di nuovo la scheda.",

    "Il pulsante Duplica è utile se si ha bisogno di inserire una nuova scheda molto simile a una "
    "già archiviata, ad esempio per un familiare o un collega di un cliente. Dopo aver richiamato "
    "la scheda da copiare, un clic su Duplica prepara una nuova scheda con gli stessi dati, esclusi "
    "i file allegati; apportate le modifiche necessarie, bisogna fare clic su Salva per inserirla "
    "in archivio come nuova scheda, mentre quella originale resta invariata. Si possono duplicare "
    "soltanto le schede già salvate in archivio.",

    "La funzione Cartella associata rende possibile abbinare alla scheda di ogni cliente una "
    "cartella in cui conservare qualsiasi file che lo riguardi: contratti, preventivi, fatture, "
    "fotografie e altri documenti. La cartella, che prende il nome Cliente_ seguito dal numero "
    "della scheda, viene creata all'interno della cartella del programma la prima volta che la si "
    "apre con il pulsante Apri cartella e viene mostrata nel gestore dei file del sistema. La "
    "funzione è disponibile soltanto dopo che la scheda è stata salvata in archivio.",

    "Per trovare le schede dei clienti in archivio è sufficiente fare clic sul pulsante Trova, "
    "scrivere una o più parole consecutive in uno o più campi di ricerca e fare clic su Cerca. Si "
    "può cercare per nome, comune di residenza, partita IVA, codice fiscale, documento, ente di "
    "rilascio, prodotti o servizi, tessera, questioni in sospeso e note, anche usando più filtri "
    "contemporaneamente: in tal caso vengono elencate soltanto le schede che li contengono tutti. "
    "Le lettere maiuscole e minuscole (tranne quelle accentate) sono considerate uguali e i campi "
    "lasciati in bianco non vengono considerati. L'elenco ottenuto si può consultare con il "
    "pulsante Trova e stampare; un doppio clic su una voce, oppure il tasto Invio sulla voce "
    "selezionata, richiama la scheda corrispondente.",

    "La funzione Allega file consente di abbinare alla scheda fino a tre file, ad esempio la copia "
    "di un documento di identità o di un contratto, ciascuno accompagnato da una breve "
    "descrizione. Il pulsante Sfoglia permette di scegliere il file, che viene copiato nella "
    "cartella Documenti_Allegati del programma; il pulsante Apri lo apre con il programma "
    "predefinito. Al termine bisogna fare clic su Applica e chiudi e poi salvare la scheda, perché "
    "i file allegati vengono registrati in archivio insieme agli altri dati. Se nella cartella c'è "
    "già un file con lo stesso nome, il programma indica le schede a cui è allegato e chiede che "
    "cosa fare: Sì sostituisce il file esistente, anche per quelle schede; No allega alla scheda il "
    "file già presente; Mantieni entrambi copia il nuovo file con un nome libero, ad esempio "
    "\"contratto (2).pdf\", senza toccare il documento degli altri clienti.",

    "Appositi pulsanti consentono di controllare la validità del codice fiscale, della partita "
    "IVA, dell'IBAN e del numero di carta di credito indicati nella scheda. Per una partita IVA "
    "corretta viene indicato anche l'ufficio provinciale che l'ha rilasciata; se la cifra di "
    "controllo è esatta ma il codice dell'ufficio (ottava, nona e decima cifra) non è assegnato a "
    "nessun ufficio, il programma lo segnala, e i codici 888 e 999 sono indicati come codici usati "
    "per casi particolari. Per una carta di credito viene indicato il circuito che l'ha emessa. Un "
    "IBAN italiano deve avere 27 caratteri, quello di un altro paese la lunghezza prevista per quel "
    "paese. Se il campo del codice fiscale contiene soltanto cifre, viene controllato come partita "
    "IVA. Il pulsante posto accanto all'indirizzo e-mail apre il "
    "programma di posta elettronica con un nuovo messaggio indirizzato al cliente.",

    "La scheda di ogni singolo cliente può essere visualizzata in anteprima, stampata su carta "
    "oppure salvata in formato PDF con il pulsante Crea PDF: il file Contatto.pdf viene creato "
    "nella cartella del programma, sostituendo quello precedente, e può essere aperto subito. Il "
    "CAP compare davanti al comune di residenza, come in un indirizzo. Il "
    "pulsante Esporta archivio consente inoltre di esportare tutte le schede dei clienti in un "
    "file di Microsoft Excel.",
};

// Ten paragraphs on the takings register. They are returned alone for the Registro topic and
// placed between Customers and Income in the general topic. The ninth paragraph does not explain
// attachments again; it sends the reader to the customer window, so the full attachment
// explanation exists only in Customers. If that paragraph there is removed or reworded, this
// reference loses its meaning.
const char *const Register[] = {
    "L'applicazione Registro Incassi permette di archiviare le schede riguardanti le vendite "
    "effettuate e le prestazioni fornite ai clienti. Ogni scheda registra il documento emesso, il "
    "cliente, il prodotto o servizio, il totale dovuto, l'eventuale acconto e il saldo ancora da "
    "riscuotere. Il registro è la base del riepilogo delle entrate e dell'elenco dei conti da "
    "saldare.",

    "Per inserire una nuova scheda basta fare clic sul pulsante Nuovo, compilare i campi e fare "
    "clic su Salva. Sono obbligatori il nome del cliente, il suo codice fiscale, la data "
    "dell'operazione, il codice del prodotto o servizio e la descrizione del prodotto o servizio "
    "fornito: se uno di questi dati manca, il programma lo segnala e porta il cursore nel campo da "
    "completare. La data dell'operazione è proposta automaticamente con la data del giorno. Se la "
    "scheda contiene modifiche non ancora salvate, prima di passare a un'altra scheda, di "
    "prepararne una nuova o di uscire il programma chiede se salvarle (Sì), abbandonarle (No) "
    "oppure tornare alla scheda (Annulla).",

    "Il pulsante contraddistinto dalla freccia verde presente a destra del codice fiscale consente "
    "di importare il nome e il codice fiscale di un cliente dall'Anagrafica Clienti: si cerca il "
    "cliente come nell'anagrafica e si fa doppio clic sul suo nominativo nell'elenco delle schede "
    "trovate. Gli altri dati della scheda che si sta compilando restano invariati.",

    "Per aggiornare una scheda esistente, bisogna richiamarla nella finestra con le frecce di "
    "navigazione (prima, precedente, successiva e ultima scheda) oppure con il pulsante Trova, "
    "modificare i dati e fare clic su Salva: le modifiche sostituiscono il contenuto precedente "
    "della scheda. Il numero della scheda visualizzata compare tra le frecce di navigazione. "
    "Tutti i comandi si possono usare anche con la sola tastiera: il tasto Tab porta da un campo "
    "all'altro e sui pulsanti, nell'ordine in cui si leggono, e la barra spaziatrice o Invio attiva il "
    "pulsante evidenziato. Inoltre Ctrl+N prepara una nuova scheda, Ctrl+S la salva, Ctrl+F apre la "
    "ricerca, Ctrl+P la stampa, Pag su e Pag giù mostrano la scheda precedente e la successiva, "
    "Ctrl+Inizio e Ctrl+Fine la prima e l'ultima, F1 apre la guida; il tasto di ogni comando "
    "compare accanto al suo suggerimento, in fondo alla finestra.",

    "Il pulsante Duplica è utile se si ha bisogno di registrare un'operazione simile a una già "
    "archiviata, ad esempio una nuova prestazione per lo stesso cliente. La nuova scheda riprende "
    "tutti i dati di quella visualizzata, esclusi i file allegati; dopo aver apportato le "
    "modifiche, bisogna fare clic su Salva per inserirla in archivio come nuova scheda. Si possono "
    "duplicare soltanto le schede già salvate in archivio.",

    "Ciascuna operazione va dettagliata indicando il numero e la data del documento emesso, il "
    "cliente e il suo codice fiscale, la data dell'operazione, il codice, la tipologia e la "
    "descrizione del prodotto o servizio, gli eventuali dettagli, il totale dovuto, l'acconto "
    "ricevuto e le note. Le date si scelgono dal calendario, che si apre premendo un tasto "
    "qualsiasi nel campo della data, Invio compreso, sulla data già presente nel campo (o su "
    "quella del giorno, se il campo è vuoto): nel calendario si sceglie il giorno con le frecce, "
    "Pagina su e Pagina giù, e un secondo Invio importa la data e passa al campo successivo; i "
    "tasti Canc e Backspace cancellano la data. Una data che non esiste sul calendario non viene "
    "salvata: il programma indica il campo da correggere. Gli importi si scrivono in euro con la "
    "virgola prima dei decimali e, se si vuole, con il punto tra le migliaia (1.250,50); "
    "entrando in un campo dell'importo il suo contenuto viene selezionato, così che ciò che si "
    "digita lo sostituisce. Un importo che non si riesce a leggere, ad esempio incollato da un "
    "altro programma, resta com'è ed è evidenziato in rosso: il pulsante Calcola e il salvataggio "
    "si fermano indicando il campo da correggere. Il pulsante Calcola determina il saldo come "
    "differenza tra il totale dovuto e l'acconto; il saldo viene comunque ricalcolato ogni volta "
    "che si salva la scheda.",

    "La casella Conto da saldare deve essere spuntata se il cliente non ha ancora pagato per "
    "intero quanto dovuto. Il pulsante del riepilogo dei conti da saldare mostra l'elenco di tutte "
    "le operazioni contrassegnate in questo modo, ciascuna con il totale dovuto e il saldo ancora "
    "da riscuotere, e sotto l'elenco il totale dei saldi, calcolato al centesimo; le schede il cui "
    "saldo non si può leggere sono indicate a parte. L'elenco si può consultare con il pulsante "
    "Trova e stampare, con il totale in fondo, e un doppio clic su una voce richiama la scheda, che "
    "può essere aggiornata togliendo la spunta quando il conto è stato saldato.",

    "Le ricerche funzionano anche con chiave parziale, ossia indicando soltanto una o più parole "
    "consecutive contenute nel dato cercato, senza distinzione tra lettere maiuscole e minuscole "
    "(tranne quelle accentate). Con il pulsante Trova si possono usare a piacere, anche insieme, i "
    "campi numero del documento, data di emissione, data dell'operazione, codice, tipologia, "
    "prodotto o servizio, dettagli, totale dovuto, cliente e note: vengono elencate le operazioni "
    "che contengono tutti i dati indicati, nell'ordine in cui sono state archiviate. Nel totale "
    "dovuto si possono scrivere i punti delle migliaia: 1.250 trova gli stessi importi di 1250. L'elenco dei "
    "risultati si può stampare e un doppio clic su una voce, oppure il tasto Invio sulla voce "
    "selezionata, richiama la scheda.",

    "L'utente del software ha la possibilità di allegare fino a tre file a ciascuna scheda del "
    "registro, per esempio la copia di una fattura, di una ricevuta o di un preventivo, ciascuno "
    "con la propria descrizione. Il funzionamento è lo stesso dell'Anagrafica Clienti: con il "
    "pulsante Allega file si scelgono i file, che vengono copiati nella cartella "
    "Documenti_Allegati del programma e si possono aprire in qualsiasi momento con il pulsante "
    "Apri; i file allegati vengono registrati in archivio al successivo salvataggio della scheda. "
    "Anche la domanda per un file con lo stesso nome di uno già presente è la stessa, con la "
    "risposta Mantieni entrambi che conserva il file degli altri clienti.",

    "Il pulsante Stampa permette di stampare su carta la scheda visualizzata, con i dati presenti "
    "in quel momento nella finestra. Il pulsante di esportazione consente invece di esportare "
    "l'intero registro delle operazioni in un file di Microsoft Excel.",
};

// Four paragraphs on the income summary. This is the last borrowed section of the general topic,
// so its final paragraph is followed directly by the first element of GeneralClosing in that
// topic's text.
const char *const Income[] = {
    "L'applicazione Riepilogo Entrate consente di ottenere un estratto conto degli incassi "
    "relativi a un qualsiasi periodo di un anno solare. Il riepilogo può comprendere tutte le "
    "operazioni del Registro Incassi oppure soltanto quelle di un cliente, quelle di un codice di "
    "prodotto o servizio, o quelle che soddisfano entrambi i filtri; per ciascun filtro basta "
    "indicare anche solo una parte del nome o del codice.",

    "Per ottenere il riepilogo degli incassi percepiti in un determinato periodo, bisogna indicare "
    "l'anno solare con quattro cifre e scegliere dagli elenchi a cascata il giorno e il mese di "
    "inizio e di fine dell'intervallo, quindi fare clic su Visualizza riepilogo. Il periodo "
    "comprende sia il giorno iniziale sia quello finale. Il programma segnala le date che non "
    "esistono, come il 31 aprile, e gli intervalli in cui la data di fine precede quella di "
    "inizio. Giorno e mese si scelgono anche dalla tastiera: i tasti freccia passano alla voce "
    "precedente o successiva dell'elenco, e si può digitare il numero del giorno o del mese oppure "
    "le prime lettere del mese (ad esempio \"mag\" per Maggio).",

    "L'estratto conto che si ottiene mostra l'elenco di tutte le operazioni del periodo con un "
    "totale dovuto, una per riga, con la data dell'operazione, il codice e la descrizione del "
    "prodotto o servizio, il nome del cliente e il totale dovuto. Nella finestra sono indicati "
    "anche il cliente selezionato, l'intervallo di tempo e il totale degli importi. Con il pulsante "
    "Trova si può cercare una parola all'interno dell'elenco.",

    "Per ottenere il riepilogo di tutti gli importi incassati nell'intervallo di tempo, è "
    "sufficiente lasciare in bianco i campi del cliente e del codice del prodotto o servizio: "
    "vengono così elencate tutte le operazioni del periodo. Il pulsante Stampa riepilogo consente "
    "di stampare l'estratto conto. Il pulsante Grafico mostra l'andamento mensile degli stessi "
    "incassi: una colonna per ogni mese del periodo con il relativo importo e, accanto, quella "
    "degli stessi giorni dell'anno precedente, se in quell'anno sono registrati incassi; sotto il "
    "grafico compaiono il totale del periodo, uguale a quello del riepilogo, e la media mensile. "
    "Il grafico si stampa su un foglio orizzontale con il pulsante Stampa e si salva come "
    "immagine PNG con il pulsante Salva immagine.",
};

// The last two paragraphs of both export topics.
const char *const ExportSteps[] = {
    "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
    "Excel. Questa operazione crea in tempo reale un file in formato XLS contenente le schede in "
    "archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di "
    "domanda che appare.",

    "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
    "qualsiasi.",
};

// Single opening paragraph of the EsportaClienti topic. paragraphs() wraps it in a one-element
// list and appends the two shared ExportSteps, giving three paragraphs. It is a plain pointer, not
// an array, so it cannot be passed to listOf, whose template parameter needs an array reference.
const char *const CustomerExport =
    "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i clienti in un "
    "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado "
    "di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft "
    "Office). Le ultime colonne del foglio riportano il CAP, il sesso e l'indicazione Da "
    "ricontattare. Le date di nascita e di rilascio sono date del foglio di calcolo, che si possono "
    "ordinare; CAP, codici fiscali, partite IVA, telefoni e numeri di carta restano testi e "
    "conservano gli zeri iniziali.";

// Counterpart of CustomerExport for the EsportaRegistro topic, built the same way into three
// paragraphs. Only this first paragraph differs between the two export topics. Wording about one
// archive's column formats therefore belongs here rather than in the shared ExportSteps.
const char *const RegisterExport =
    "Il pulsante Esporta archivio consente di esportare il Registro delle operazioni in un foglio "
    "di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
    "gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). "
    "Il totale dovuto, l'acconto e il saldo sono numeri, che il foglio di calcolo può sommare, e le "
    "date sono date, che si possono ordinare; un importo o una data che non si può leggere resta "
    "scritto com'è, come testo. Numeri di documento e codici fiscali restano testi e conservano gli "
    "zeri iniziali.";

// Six paragraphs on backups, reached only through the Backup topic. The text states fixed figures
// such as fourteen days and twelve months, along with folder and file names. Nothing in this file
// derives those values from anywhere, so they change only when edited here.
const char *const Backups[] = {
    "Ogni giorno, al primo avvio del programma dopo l'accesso, Quorvia 3.0 copia l'archivio dei "
    "clienti, il Registro Incassi e il file della password in una cartella che porta la data del "
    "giorno (ad esempio 2026-12-12) dentro la cartella Backup del programma, se qualcosa è cambiato "
    "dall'ultima copia. Ogni copia viene riletta e confrontata con gli originali; se non è possibile "
    "farla, un messaggio ne spiega il motivo e il programma funziona normalmente.",

    "Insieme ai file, ogni copia contiene il file Impronte.b2 con le impronte di controllo "
    "(BLAKE2b) di ciascun file: prima di un ripristino il programma le ricalcola e rifiuta una copia "
    "che nel frattempo si è rovinata, indicando il file danneggiato. Le impronte si possono "
    "verificare anche a mano, nella cartella della copia, con il comando b2sum -c "
    "Impronte.b2. Vengono copiati soltanto file veri e propri: un dispositivo o un collegamento "
    "a un dispositivo al posto di un archivio viene segnalato e la copia non viene fatta.",

    "Le copie non si accumulano senza limite: il programma conserva tutte le copie degli ultimi 14 "
    "giorni in cui ne è stata fatta una e, per il periodo precedente, la più recente di ciascun "
    "mese, fino a dodici mesi. Le altre vengono eliminate, ma solo dopo che una nuova copia è stata "
    "verificata. Le copie del giorno non vengono mai eliminate, e nemmeno quelle con una data "
    "successiva a oggi (fatte quando l'orologio del computer era sbagliato), che contano come copie "
    "di oggi. Il programma elimina soltanto le cartelle che ha creato lui stesso: le cartelle che "
    "non sono copie del programma e i collegamenti (anche quelli che si trovano dentro una copia o "
    "che portano il nome di una copia) non vengono mai seguiti né toccati.",

    "La finestra Copie di sicurezza, che si apre dal menu principale, elenca le copie dalla più "
    "recente, con il numero delle schede dei clienti e del registro e la dimensione; un segno + indica "
    "un archivio danneggiato, copiato così com'è. Il pulsante Crea copia adesso fa subito una "
    "nuova copia; il pulsante Copia su scrive la copia scelta in un'altra cartella, ad esempio su una "
    "chiavetta USB o su un disco di rete, dove conviene tenerne sempre una.",

    "Il pulsante Ripristina riporta gli archivi dei clienti e del registro com'erano nella copia "
    "scelta. Prima di chiederne conferma, il programma controlla la copia e mostra quante schede dei "
    "clienti e del registro contiene, accanto a quante ne contengono gli archivi di adesso. Le copie "
    "fatte da una versione precedente del programma non hanno le impronte di controllo: di queste si "
    "verifica soltanto che ogni archivio contenga schede intere, e la domanda avverte che il loro "
    "contenuto non può essere verificato. Gli archivi attuali vengono salvati in una nuova copia "
    "prima del ripristino, così che anche un ripristino possa essere annullato; la password di "
    "accesso resta quella in uso.",

    "Il ripristino sostituisce i due archivi in un unico passo: se viene interrotto, ad esempio da "
    "una mancanza di corrente, il file Ripristino_in_corso.txt rimasto nella cartella del programma "
    "permette al primo avvio successivo, su qualunque postazione, di completarlo, oppure di riportare "
    "entrambi gli archivi com'erano prima, e un messaggio dice che cosa è stato fatto. Le schede "
    "salvate nel frattempo da un'altra postazione non vanno perse: un archivio che le contiene non "
    "viene riportato indietro, oppure gli archivi vengono prima conservati in una nuova copia, e il "
    "messaggio lo dice. Se all'avvio un'altra postazione sta usando gli archivi, un messaggio chiede "
    "di avviare di nuovo il programma tra qualche istante. Il ripristino "
    "non è possibile mentre un'altra postazione sta salvando una scheda; mentre è in corso, il "
    "salvataggio di una scheda sulle altre postazioni attende che sia finito, oppure avverte che "
    "l'archivio è in uso.",
};

// Five paragraphs on computing and reading the tax code, reached only through the CodiceFiscale
// topic. The last paragraph gives the source and licence of the municipality list as fixed
// attribution text shown to users. It is a plain literal, so it changes only when edited here.
const char *const TaxCode[] = {
    "Il pulsante con il simbolo ∑, accanto al codice fiscale della scheda del cliente, apre la "
    "finestra Calcolo codice fiscale con i dati della scheda: cognome e nome, ricavati dal campo del nome, "
    "data, sesso, comune e provincia di nascita. Il cognome è la prima parola del nome, insieme "
    "alle particelle dei cognomi composti come De, Della, Dalla o Di (De Luca, Dalla Valle): se la "
    "divisione non è giusta basta correggere i campi Cognome e Nome. La data si può scrivere anche "
    "come 1/3/80, 01-03-1980 o 1 marzo 1980; il sesso è M oppure F.",

    "Mentre si scrive il luogo di nascita, l'elenco sotto il campo mostra i comuni e gli stati esteri "
    "il cui nome comincia con le lettere digitate, senza distinguere maiuscole, accenti, apostrofi e "
    "spazi. Sono elencati i comuni esistenti alla data di nascita indicata: un comune che in seguito "
    "è stato unito ad altri o ha cambiato nome si trova con il nome che aveva allora e, se ha cambiato "
    "codice, con il codice in uso in quel momento. Un clic su una voce la sceglie; per chi è nato "
    "all'estero si sceglie lo stato, con la sigla EE come provincia.",

    "Il codice fiscale calcolato compare in fondo alla finestra e si aggiorna a ogni modifica; se "
    "manca un dato, la finestra indica quale. Il pulsante Inserisci nella scheda scrive il codice nel "
    "campo della scheda, chiedendo conferma se quel campo contiene già un codice diverso; la scheda "
    "viene registrata in archivio soltanto con il pulsante Salva. Il codice calcolato è quello "
    "ordinario: i casi di omocodia, in cui l'Agenzia delle Entrate sostituisce alcune cifre con "
    "lettere, si ricavano soltanto dalla tessera o dal certificato di attribuzione.",

    "Il controllo del codice fiscale, per un codice valido, mostra anche la data e il luogo di "
    "nascita e il sesso che il codice indica, con le eventuali lettere di omocodia riportate alle "
    "cifre originali; se il codice del luogo non si trova nell'elenco, il luogo risulta sconosciuto "
    "ma il codice resta valido. Aperto dalla scheda, il controllo elenca i dati della scheda diversi "
    "da quelli del codice, che non impediscono comunque di salvarla, e il pulsante Compila scheda "
    "riporta nella scheda data, sesso, comune e provincia di nascita: i campi vuoti vengono riempiti "
    "subito, quelli già compilati con dati diversi soltanto dopo una conferma.",

    "L'elenco dei comuni italiani, con le date in cui ciascun codice è stato in uso, e degli stati "
    "esteri proviene dai dati aperti dell'Archivio nazionale dei comuni (ANPR, Ministero "
    "dell'Interno), dell'Istat e dell'Agenzia delle Entrate, distribuiti con licenza Creative Commons "
    "Attribuzione 4.0 (CC BY 4.0) e raccolti nel pacchetto belfiore-connector-embedded 1.2.1. "
    "L'elenco è contenuto nel programma e non richiede una connessione a Internet.",
};

// Four paragraphs on importing data. Like Backups and TaxCode, this array is reached only through
// its own topic; the general topic does not include it, so it is absent from that topic's text.
const char *const Import[] = {
    "Chi comincia a usare Quorvia 3.0 tiene spesso già i propri clienti o i propri incassi in un "
    "foglio di calcolo, in un file CSV ricavato da un altro programma o in una rubrica. Il pulsante "
    "Importa delle finestre di esportazione dei clienti e del Registro Incassi porta quei dati "
    "nell'archivio senza doverli ribattere. Si possono importare file CSV o TXT (in UTF-8 oppure nella "
    "codifica del CSV di Excel, riconosciuta da sola, con i campi separati da punto e virgola, "
    "virgola, tabulazione o barra verticale), fogli di calcolo .xlsx e .ods (il primo foglio) e i "
    "file Clienti.xls e Registro_Operazioni.xls scritti dalle esportazioni del programma.",

    "Dopo aver scelto il file, la finestra mostra le sue prime righe. Sopra ogni colonna una casella "
    "indica il campo della scheda in cui finirà: il programma la riconosce dalle intestazioni più "
    "comuni (Cognome e Nome, che vengono uniti nel nome del cliente, Ragione sociale, Indirizzo, CAP, "
    "Città o Comune, Provincia, Telefono, Cellulare, Email o PEC, Codice fiscale, Partita IVA, IBAN, "
    "Note; per il registro Data, Cliente, Descrizione, Importo, Acconto e così via). Ogni abbinamento "
    "si può cambiare, e una colonna si può lasciare fuori scegliendo \"(non importare)\". Il programma "
    "ricorda le scelte fatte e le ripropone per il prossimo file con le stesse intestazioni.",

    "Prima di scrivere qualsiasi cosa, il pulsante Controlla e importa esamina tutte le righe: testi "
    "più lunghi del loro campo (che si possono tagliare o saltare), codici fiscali, partite IVA e IBAN "
    "che non superano i controlli del programma (solo un avviso), importi e date che non si leggono, "
    "righe senza nome, e le schede doppie, già presenti in archivio o ripetute nel file, riconosciute "
    "dal codice fiscale, dalla partita IVA (che alcune ditte condividono legittimamente: solo un "
    "avviso) o dal nome con il comune. Per ogni tipo di problema si sceglie se saltare la riga, "
    "aggiungerla comunque o, per i clienti, aggiornare la scheda già in archivio con i dati del "
    "file. Il riepilogo dice quante schede verranno aggiunte, aggiornate e saltate, e perché. Gli "
    "importi si leggono come nelle schede del registro; le date si possono scrivere nei modi usuali "
    "(5/3/2022, 05-03-22, 2022-03-05).",

    "L'importazione scrive tutto o niente: prima fa una copia di sicurezza degli archivi, che il "
    "messaggio finale nomina, poi aggiunge le schede in fondo all'archivio nell'ordine del file. Se "
    "qualcosa va storto, ad esempio il disco si riempie, o se si preme Annulla sulla barra di "
    "avanzamento, l'archivio resta com'era. Le righe saltate vengono elencate, con il motivo, in un "
    "file Importazione_...csv nella cartella del programma, che si apre con qualsiasi foglio di "
    "calcolo. Poiché le schede non si cancellano, conviene controllare bene il riepilogo prima di "
    "confermare.",
};

// Converts every element of a literal array to a QString, keeping array order. N is deduced from
// the array reference, so no separate length is needed. Passing a decayed pointer such as
// CustomerExport fails to compile instead of reading past the end. fromUtf8 is used because the
// literals contain non-ASCII characters such as è, à and ∑. For example, listOf(ExportSteps)
// returns a new list of two strings.
template <size_t N>
QStringList listOf(const char *const (&texts)[N])
{
    // Built fresh on each call, so callers own the result and may change it without affecting
    // later calls.
    QStringList list;
    // Range-for over the array reference visits exactly N elements. Every element, including an
    // empty one, becomes a list entry, so the returned size always equals N.
    for (const char *t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

} // namespace

namespace HelpTopics {

// Returns the nine topics, each once, in a fixed order. These are the same nine enumerators
// handled by the switches in title() and paragraphs(). A new topic must be added here and in both
// switches; otherwise it is missing from this list, or it comes back with an empty title and no
// paragraphs.
QList<HelpTopic> all()
{
    return {HelpTopic::Generale, HelpTopic::Clienti, HelpTopic::Registro,
            HelpTopic::Entrate, HelpTopic::EsportaClienti, HelpTopic::EsportaRegistro,
            HelpTopic::Backup, HelpTopic::CodiceFiscale, HelpTopic::Importazione};
}

// Maps a topic to its one-line heading. The switch has no default case, so compilers that warn
// about unhandled enumerators will flag a new topic left out here. That check only works while no
// default is added.
QString title(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Generale:
        return QStringLiteral("Uno sguardo ad Quorvia 3.0.");
    case HelpTopic::Clienti:
        return QStringLiteral("Applicazione Anagrafica Clienti.");
    case HelpTopic::Registro:
        return QStringLiteral("Applicazione Registro Incassi.");
    case HelpTopic::Entrate:
        return QStringLiteral("Applicazione Riepilogo Entrate.");
    case HelpTopic::EsportaClienti:
        return QStringLiteral("Esportazione archivio clienti in Microsoft Excel.");
    case HelpTopic::EsportaRegistro:
        return QStringLiteral("Esportazione Registro operazioni in Microsoft Excel.");
    case HelpTopic::Backup:
        return QStringLiteral("Copie di sicurezza degli archivi.");
    case HelpTopic::CodiceFiscale:
        return QStringLiteral("Calcolo e lettura del codice fiscale.");
    case HelpTopic::Importazione:
        return QStringLiteral("Importazione di clienti e operazioni da file CSV e fogli di calcolo.");
    }
    // Reached only for a value that matches no case, such as an integer cast to HelpTopic. The
    // caller then gets an empty title instead of falling off the end of a non-void function.
    return QString();
}

// Builds a new paragraph list for a topic from the literal arrays. Most topics map to exactly one
// array. The two export topics put their own first paragraph before the shared ExportSteps, and
// the general topic is assembled from five pieces. Worked count for the general topic: 1 opening +
// 10 customer + 10 register + 4 income + 5 closing = 30 paragraphs.
QStringList paragraphs(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Generale:
        // QStringList operator+ concatenates left to right, so the order of the terms is the order
        // of the text. Moving a term moves a whole section. The Backups, TaxCode and Import arrays
        // are deliberately not among the terms.
        return QStringList{QString::fromUtf8(GeneralOpening)} + listOf(Customers) + listOf(Register)
               + listOf(Income) + listOf(GeneralClosing);
    // These three topics return the same arrays the general topic embeds, so their text matches
    // the corresponding stretch of the general topic exactly.
    case HelpTopic::Clienti:
        return listOf(Customers);
    case HelpTopic::Registro:
        return listOf(Register);
    case HelpTopic::Entrate:
        return listOf(Income);
    case HelpTopic::EsportaClienti:
        // One own paragraph plus the two shared steps makes three paragraphs. Because the steps
        // come from one array, the last two paragraphs of both export topics can never drift
        // apart.
        return QStringList{QString::fromUtf8(CustomerExport)} + listOf(ExportSteps);
    case HelpTopic::EsportaRegistro:
        return QStringList{QString::fromUtf8(RegisterExport)} + listOf(ExportSteps);
    // Backup, tax code and import topics return their arrays whole. Nothing is borrowed from or
    // lent to other topics, so paragraphs() and ownParagraphs() give the same result for them.
    case HelpTopic::Backup:
        return listOf(Backups);
    case HelpTopic::CodiceFiscale:
        return listOf(TaxCode);
    case HelpTopic::Importazione:
        return listOf(Import);
    }
    // Returned only for a value outside the enumerators. text() then joins an empty list and
    // returns an empty string.
    return QStringList();
}

// Returns only the paragraphs a topic owns, without sections borrowed from other topics. The
// general topic is the only one that borrows, so it alone is rebuilt here: 1 opening + 5 closing =
// 6 paragraphs instead of 30. Every other topic, including both export topics with their shared
// ExportSteps, falls through to paragraphs() unchanged.
QStringList ownParagraphs(HelpTopic topic)
{
    // Keeps the opening-before-closing order used by paragraphs(), so this view reads as the
    // general topic with its middle sections removed. If the general composition changes there,
    // this line must be kept in step.
    if (topic == HelpTopic::Generale)
        return QStringList{QString::fromUtf8(GeneralOpening)} + listOf(GeneralClosing);
    return paragraphs(topic);
}

// Flattens a topic into one string, always through paragraphs(). The general topic's text
// therefore includes the three borrowed sections; ownParagraphs() has no joined counterpart here.
QString text(HelpTopic topic)
{
    // The separator is two CR LF pairs, which leaves a blank line between paragraphs. For
    // paragraphs A and B the result is A, then \r\n\r\n, then B, with nothing before the first or
    // after the last. A one-paragraph topic returns that paragraph unchanged.
    return paragraphs(topic).join(QStringLiteral("\r\n\r\n"));
}

} // namespace HelpTopics
