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

// A refusal by the database for a test: the exception E_RECUSA, the table
// RECUSA (ALVO VARCHAR(10)) whose rows switch it on, and the trigger
// TR_RECUSA of `tabela` before `evento` ("UPDATE", "INSERT") raising it when
// `condicao` holds (it may ask RECUSA for a row with its own ALVO).  Made
// before a window prepares its statements, which keep the triggers they saw.
inline bool criarRecusa(Connection &c, const QString &tabela, const QString &evento, const QString &condicao)
{
    return c.exec(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"))
           && c.exec(QStringLiteral("CREATE TABLE RECUSA (ALVO VARCHAR(10))"))
           && c.exec(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR %1 BEFORE %2 AS BEGIN "
                                    "IF (EXISTS (SELECT 1 FROM RECUSA) AND (%3)) THEN EXCEPTION E_RECUSA; END")
                         .arg(tabela, evento, condicao));
}
