#pragma once
// A fatal database error stops every later write of the program, which ends a
// moment later.  A test that goes on after one starts the program again on the
// same database: each connection whose writing stopped is opened again.
#include "db/Connection.h"
#include <initializer_list>

inline bool recomecarAposParada(std::initializer_list<Connection *> conexoes)
{
    for (Connection *c : conexoes)
        if (c && c->writingStopped() && !c->reconnect()) return false;
    return true;
}
