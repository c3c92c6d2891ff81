#include "cadAtividades.h"
#include "dtmMirelda.h"

TcadAtividades::TcadAtividades(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadAtividades"), QStringLiteral("Atividades"), dtmMirelda->tblAtividades,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 380, {}, false}},
                        parent, true)
{
}
