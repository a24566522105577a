#pragma once
// HTML of the web view: every text from the database goes through
// html_text(), so a participant named "<script>" is shown as text.

#include <QString>

QString html_text(const QString& text);
// A query value for a link: "U18 m" -> "U18%20m".
QString url_wert(const QString& text);

// The whole page around `inhalt`: the navigation, the search field, the
// style for phones and hall screens, and the script that replaces the
// content when the server reports a change (no reload).
QString html_seite(const QString& titel, const QString& inhalt, const QString& stil_extra = QString());
