#pragma once
// The state of a fight as one JSON object: what the replay program prints
// after each event.

#include "scoreboard/kampf.h"

#include <QJsonObject>

QJsonObject kampf_json(const Kampf& kampf);
