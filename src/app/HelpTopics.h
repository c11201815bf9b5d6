#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The topics of the help commands, one per window that offers help.
enum class HelpTopic {
    Generale,        // main menu
    Clienti,         // customer card
    Registro,        // register card
    Entrate,         // income statement
    EsportaClienti,  // customer export
    EsportaRegistro, // register export
    Backup,          // copies of safety
    CodiceFiscale,   // computing and reading a codice fiscale
    Importazione,    // import from CSV and spreadsheet files
};

// The help texts: the one place where the paragraphs live, read by the help
// windows and by the user guide "Guida.pdf".
namespace HelpTopics {

// Every topic, in the order the user guide presents them.
QList<HelpTopic> all();

QString title(HelpTopic topic);

// The paragraphs the help window shows for the topic. The main menu's topic
// holds the general paragraphs around those of the customer, register and
// income topics.
QStringList paragraphs(HelpTopic topic);

// The paragraphs that belong to the topic alone: for the main menu's topic
// the general ones only, since the others have their own topics.
QStringList ownParagraphs(HelpTopic topic);

// The help window's text: the paragraphs joined by one empty line.
QString text(HelpTopic topic);

} // namespace HelpTopics
