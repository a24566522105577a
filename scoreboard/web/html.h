#pragma once
// HTML of the web view: every text from the database goes through
// html_text(), so a participant named "<script>" is shown as text.

#include <QString>

QString html_text(const QString& text);
// A query value for a link: "U18 m" -> "U18%20m".
QString url_wert(const QString& text);

struct Seitenrahmen {
    QString wurzel;         // from the page back to the root ("" or "../"): links are relative
    bool statisch = false;  // a file of the static export: no search, it reads itself anew every 30 s
    bool tafel = false;     // a call-up board: no navigation, large text for a hall screen
};

// The whole page around `inhalt`: the navigation, the search field, the
// style for phones and hall screens, and the script that replaces the
// content when the server reports a change (no reload).
QString html_seite(const QString& titel, const QString& inhalt, const Seitenrahmen& rahmen = Seitenrahmen(),
                   const QString& stil_extra = QString());
