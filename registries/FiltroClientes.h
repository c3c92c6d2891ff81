#pragma once
// The client selection filters ("Selecionar" page of the client window) as a
// value, and the SQL they give: one clause per filled filter, every typed
// value a bound parameter.  The same filters serve the selection list, the
// e-mail list and the full-registry export, so the clauses name their columns
// with the table (ORV_CLIENTES.) and the parameter names carry a prefix of the
// caller's choice (a union binds the same filter twice).
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct FiltroClientes {
    QString situacao;   // "Todos", "Ativos", "Inativos", "Bloqueados" (as the combo shows)
    QString nome, endereco, telefone, bairro, cidade, estado;
    QString diaInicio, diaTermino, mes;   // as typed
    QVariant idPerfil, idVendedor, idCentroCusto, idSegmento;   // null: not chosen
    QDate vendaInicio, vendaFim;          // both, or no sales-period condition
};

struct ClausulasFiltro {
    QString sql;           // " AND ..." clauses, empty when nothing is filled
    QVariantMap valores;   // parameter name (without ':') -> value
    bool porNascimento = false;   // a birth month was given: list by birth date
};

// Reads the typed day and month fields: days 1 to 31, month 1 to 12.  False
// with the message to show when one cannot be read; nothing should run then.
bool ValidarFiltroClientes(const FiltroClientes &f, QString *mensagem);

// The clauses of a filter already validated.  `prefixo` starts every
// parameter name.
ClausulasFiltro ClausulasClientes(const FiltroClientes &f, const QString &prefixo = QStringLiteral("F"));

// The statement of the selection list: every client column, ordered by
// birth date when a month is given.
QString SqlSelecaoClientes(const ClausulasFiltro &c);
