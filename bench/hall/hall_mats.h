#pragma once
// The hall measured from outside: a real Mosquitto, eight mats as processes of their own, the
// real `plinthor --hall` and its pages; see hall_mats.cpp.
#include <QStringList>

namespace hallbench {

// plinthor_hall_bench --hall [--quick] [--no-browser]
int runHallOfMats(const QStringList& args);

// plinthor_hall_bench --clients N --port PORT: N WebSocket clients of the hall's /live in this
// process, until its standard input closes.
int runLiveClients(int count, quint16 port);

} // namespace hallbench
