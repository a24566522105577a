#include "scoreboard/web/html.h"

#include <QUrl>

QString html_text(const QString& text)
{
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return s;
}

QString url_wert(const QString& text)
{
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
)";

// Refetches this page on every change the server reports and swaps the
// content in place; the stream reconnects by itself.
const char* const skript = R"(
(function(){
  if(!window.EventSource)return;
  var quelle=new EventSource('/ereignisse');
  quelle.onmessage=function(){
    fetch(location.pathname+location.search,{cache:'no-store'}).then(function(r){return r.text();}).then(function(t){
      var neu=new DOMParser().parseFromString(t,'text/html').getElementById('inhalt');
      var alt=document.getElementById('inhalt');
      if(neu&&alt){alt.replaceWith(neu);document.body.setAttribute('data-stand',quelle.stand=(quelle.stand||0)+1);}
    });
  };
})();
)";

} // namespace

QString html_seite(const QString& titel, const QString& inhalt, const QString& stil_extra)
{
    QString s;
    s += QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    s += QStringLiteral("<title>KORVALIS - ") + html_text(titel) + QStringLiteral("</title><style>");
    s += QString::fromUtf8(stil) + stil_extra + QStringLiteral("</style></head><body>");
    s += QStringLiteral("<nav><a href=\"/\">Wettkampfübersicht</a><a href=\"/belegung\">Mattenbelegung</a>"
                        "<a href=\"/klassen\">Listen</a><form action=\"/suche\" method=\"get\">"
                        "<input name=\"q\" type=\"search\" placeholder=\"Name oder Verein\" aria-label=\"Suche\">"
                        "</form></nav>");
    s += QStringLiteral("<h1>") + html_text(titel) + QStringLiteral("</h1><main id=\"inhalt\">") + inhalt
         + QStringLiteral("</main><script>") + QString::fromUtf8(skript) + QStringLiteral("</script></body></html>");
    return s;
}
