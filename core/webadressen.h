#pragma once
// Where the hall's pages are found from outside the program: the address
// under which the organiser serves them (section [web], key `seitenadresse`:
// the hall server's name on the hall network, such as http://halle:8080, or
// the public place of the uploaded pages, such as https://verein.example/turnier)
// and the paths of the pages that the hall server and the static export
// share, so that a start card's QR code opens the same page in both.

#include <QString>

#include <optional>

// The address from the settings without a trailing "/"; empty when unset or
// not an http(s) address with a host (nothing is then printed).
QString seitenadresse();

// The participant's page: "judoka/123.9.html" (start number as printed).
QString judoka_pfad(int stnr);
// seitenadresse() + "/" + judoka_pfad(stnr); empty while no address is set.
QString judoka_adresse(int stnr);

// A start number as printed ("123.9") or typed without the dot ("1239"):
// the start number when the check digit fits, else nullopt.
std::optional<int> startnummer_lesen(const QString& text);
