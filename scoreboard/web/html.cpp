/*
 * Builds the HTML of the hall pages: escaping for text and URL values, a shared style sheet plus
 * one for the call-up boards, and two update scripts. html_seite wraps the given content in a page
 * with a navigation bar unless it is a board, adds a search form only on served pages, and always
 * places the content in main#inhalt, which both scripts replace in place.
 */
#include "scoreboard/web/html.h"

#include <QUrl>

QString html_text(const QString& text)
{
    // toHtmlEscaped leaves the single quote as it is, so it is added here; e.g. O'Neil becomes
    // O&#39;Neil, usable inside attributes quoted with either mark.
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return s;
}

QString url_wert(const QString& text)
{
    // Percent-encodes the UTF-8 bytes, e.g. "Max Muster" becomes "Max%20Muster"; the result is
    // pure ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

namespace {

const char* const stil = R"(
*{box-sizing:border-box}
body{margin:0;font-family:"Liberation Sans",Arial,sans-serif;background:#f2f2f2;color:#111}
nav{display:flex;flex-wrap:wrap;gap:6px 14px;align-items:center;background:#1c1c1c;padding:8px 10px}
nav a{color:#ffff00;text-decoration:none;font-weight:bold}
nav form{margin-left:auto}
nav input{font-size:16px;padding:4px 6px;width:12em}
h1{font-size:20px;margin:10px}
#inhalt{padding:0 8px 12px}
.raster{display:grid;grid-template-columns:repeat(auto-fill,minmax(280px,1fr));gap:10px}
.matte{background:#fff;border:2px solid #000}
.matte h2{margin:0;padding:6px;background:#000;color:#fff;font-size:18px;text-align:center}
.block{border-top:3px solid #000}
.block h3{margin:0;padding:2px 6px;font-size:12px;text-transform:uppercase;color:#555;background:#eee}
.seite{padding:3px 6px;text-align:center}
.seite .verein{font-size:12px;color:#333}
.ergebnis{padding:3px 6px;text-align:center;font-weight:bold}
.leer{padding:6px;text-align:center;color:#888}
table{border-collapse:collapse;background:#fff;width:100%;margin:6px 0}
th,td{border:1px solid #999;padding:3px 5px;text-align:left;font-size:14px}
th{background:#1c1c1c;color:#fff}
.belegung{background:#000;color:#fff}
.belegung h2{background:#1c1c1c}
.klasse{display:flex;justify-content:space-between;padding:4px 8px;font-size:18px;background:#000}
.blatt svg{width:100%;height:auto;background:#fff;border:1px solid #999;margin:6px 0}
.treffer{background:#fff;border:1px solid #999;margin:6px 0;padding:6px}
a{color:#0645ad}
.karte{background:#fff;border:2px solid #000;margin:8px 0;padding:8px 10px}
.karte h2{margin:0 0 6px;font-size:15px;text-transform:uppercase;color:#555}
.gross{font-size:26px;font-weight:bold;line-height:1.2}
.zeile{display:flex;flex-wrap:wrap;gap:4px 14px;font-size:17px;margin:4px 0}
.zeile b{font-size:20px}
.gegner{font-size:18px;margin-top:6px}
.klein{font-size:13px;color:#444}
.stand{font-size:22px;font-weight:bold}
.gewonnen{color:#0a6b0a;font-weight:bold}
.verloren{color:#a00;font-weight:bold}
.karte table{font-size:15px}
.karte td,.karte th{padding:4px 5px}
.mitglied{display:block;background:#fff;border:1px solid #999;margin:6px 0;padding:6px 8px;color:#111;text-decoration:none}
.mitglied .name{font-weight:bold;font-size:17px;color:#0645ad}
)";

// The call-up boards: white on black, sized by the screen (1920 x 1080 and up).
const char* const tafelstil = R"(
body{background:#000;color:#fff;font-size:2.2vh}
#inhalt{padding:0}
.aufruf{display:grid;grid-template-columns:10vw 1fr 1fr;border-bottom:0.4vh solid #444;align-items:stretch}
.aufruf .mattenname{display:flex;align-items:center;justify-content:center;font-size:5vh;font-weight:bold;background:#1c1c1c;text-align:center}
.aufruf .mattenname a{color:#ff0;text-decoration:none}
.feld{padding:0.8vh 1vw}
.feld h3{margin:0 0 0.5vh;font-size:2vh;color:#ff0;text-transform:uppercase}
.paar{display:grid;grid-template-columns:1fr 1fr;gap:0.5vw}
.kaempfer{color:#000;padding:0.4vh 0.6vw;border-radius:0.4vh}
.kaempfer .name{font-weight:bold;font-size:3.6vh;line-height:1.15}
.kaempfer .verein{font-size:2.2vh}
.vorbereitung .kaempfer .name{font-size:2.6vh}
.vorbereitung .kaempfer .verein{font-size:1.8vh}
.nr{font-size:2vh;color:#ccc;margin:0.3vh 0}
.einzeln .mattenkopf{font-size:8vh;font-weight:bold;text-align:center;background:#1c1c1c;color:#ff0;padding:1vh}
.einzeln .jetzt .kaempfer .name{font-size:9vh}
.einzeln .jetzt .kaempfer .verein{font-size:4.5vh}
.einzeln .jetzt .nr{font-size:4vh}
.einzeln .vorbereitung .kaempfer .name{font-size:5vh}
.einzeln .vorbereitung .kaempfer .verein{font-size:3vh}
.einzeln .vorbereitung .nr{font-size:3vh}
.einzeln .feld h3{font-size:4vh}
.leer{color:#888;font-size:3vh;padding:1vh}
)";

// Refetches this page on every change the server reports and swaps the
// content in place; the stream reconnects by itself.
const char* const skript = R"(
(function(){
  if(!window.EventSource)return;
  var quelle=new EventSource('%1ereignisse');
  quelle.onmessage=function(){
    fetch(location.pathname+location.search,{cache:'no-store'}).then(function(r){return r.text();}).then(function(t){
      var neu=new DOMParser().parseFromString(t,'text/html').getElementById('inhalt');
      var alt=document.getElementById('inhalt');
      if(neu&&alt){alt.replaceWith(neu);document.body.setAttribute('data-stand',quelle.stand=(quelle.stand||0)+1);}
    });
  };
})();
)";

// The static pages have no server that reports a change: they read
// themselves anew every 30 s while they are shown.
const char* const statisches_skript = R"(
(function(){
  setInterval(function(){
    if(document.hidden)return;
    fetch(location.pathname,{cache:'no-store'}).then(function(r){return r.ok?r.text():'';}).then(function(t){
      var neu=new DOMParser().parseFromString(t,'text/html').getElementById('inhalt');
      var alt=document.getElementById('inhalt');
      if(neu&&alt)alt.replaceWith(neu);
    });
  },30000);
})();
)";

} // namespace

QString html_seite(const QString& titel, const QString& inhalt, const Seitenrahmen& rahmen, const QString& stil_extra)
{
    // The root is escaped once and used through %1 in every link and in the script; e.g. root "/"
    // gives "/index.html".
    const QString w = html_text(rahmen.wurzel);
    QString s;
    s += QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    s += QStringLiteral("<title>KORVALIS - ") + html_text(titel) + QStringLiteral("</title><style>");
    // The board style comes after the base style, and stil_extra last, so later rules override
    // earlier ones for the same selectors.
    s += QString::fromUtf8(stil) + (rahmen.tafel ? QString::fromUtf8(tafelstil) : QString()) + stil_extra
         + QStringLiteral("</style></head><body>");
    if (!rahmen.tafel) {
        s += QStringLiteral("<nav><a href=\"%1index.html\">Wettkampfübersicht</a><a href=\"%1belegung.html\">"
                            "Mattenbelegung</a><a href=\"%1klassen.html\">Listen</a><a href=\"%1aufruf.html\">Aufruf</a>")
                 .arg(w);
        // Static pages get no search form, since they have no server to answer /suche.
        if (!rahmen.statisch)
            s += QStringLiteral("<form action=\"%1suche\" method=\"get\"><input name=\"q\" type=\"search\" "
                                "placeholder=\"Name, Verein oder Start-Nr.\" aria-label=\"Suche\"></form>")
                     .arg(w);
        s += QStringLiteral("</nav><h1>") + html_text(titel) + QStringLiteral("</h1>");
    }
    // inhalt is inserted unescaped, so callers pass finished HTML; static pages get the 30 s
    // script, served pages the event-stream script.
    s += QStringLiteral("<main id=\"inhalt\">") + inhalt + QStringLiteral("</main><script>")
         + (rahmen.statisch ? QString::fromUtf8(statisches_skript) : QString::fromUtf8(skript).arg(w))
         + QStringLiteral("</script></body></html>");
    return s;
}
