#pragma once
// Layouts embutidos das impressões da tela de recebimentos.  O layout guardado
// em SIS_RELATORIOS com o mesmo nome toma o lugar deles quando existe.
#include "report/ReportModel.h"

namespace LayoutsRecebimentos {

// "Recibo de Recebimento": sobre o pipeline "Recebimentos" (só o título
// corrente): "RECIBO", o cliente (TX_CLIENTE), o valor recebido e por
// extenso, a descrição, o centro de custo, o documento e a parcela, o local e
// a data do recebimento, a assinatura e o quadro "FORMA DE PAGAMENTO".
Report Recibo();

// "Nota Fiscal de Serviço": o cliente (pipeline "Clientes") e o título
// (pipeline "Recebimentos"): emissão, descrição, valor, imposto e percentual.
Report NotaFiscal();

// O texto fixo antes da data do recibo.
inline const char *const LocalRecibo = "Local";

}
