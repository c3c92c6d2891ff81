#pragma once
#include <QString>

// The name this computer goes by on the network (its host name); empty when
// the system does not tell it.
QString computerName();
