#include "cadPrazosRecebimento.h"
#include "dtmOrvanel.h"

TcadPrazosRecebimento::TcadPrazosRecebimento(QWidget *parent)
    : TcadPrazos(QStringLiteral("cadPrazosRecebimento"), QStringLiteral("Prazos de Recebimento"), dtmOrvanel->tblPrazosRecebimento,
                 dtmOrvanel->tblPrazosRecebimentoParc, dtmOrvanel->tblPrazosRecebimentoFixo, parent)
{
}
