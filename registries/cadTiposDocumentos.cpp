#include "cadTiposDocumentos.h"
#include "dtmOrvanel.h"

TcadTiposDocumentos::TcadTiposDocumentos(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadTiposDocumentos"), QStringLiteral("Tipos de Documentos"), dtmOrvanel->tblTiposDocumentos,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 260, {}, false},
                         {QStringLiteral("CD_DOCUMENTO"), QStringLiteral("Numeração"), 90, {}, false},
                         {QStringLiteral("TP_AUTOMATICO"), QStringLiteral("Auto"), 50, {}, true},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
