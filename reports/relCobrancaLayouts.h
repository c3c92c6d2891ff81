#pragma once
// Built-in layouts of the collection report: the debtor ranking, the lists
// and totals per client, district, city and region, the three collection
// letters (one letter per client key, each on its own page) and the delivery
// protocol.  The layouts kept in SIS_RELATORIOS under the same names take
// their place once they exist.
#include "report/ReportModel.h"

namespace LayoutsCobranca {

Report MaioresDevedores();      // "Relatório de Maiores Devedores" (pipeline "Cobranca", one row per client)
Report RelacaoPorCliente();     // "Relatório de Cobrança por Cliente"
Report TotalPorCliente();       // "Relatório de Cobrança Total por Cliente"
Report TotalPorBairro();        // "Relatório de Cobrança Total por Bairro"
Report TotalPorCidade();        // "Relatório de Cobrança Total por Cidade"
Report TotalPorRegiao();        // "Relatório de Cobrança Total por Região"
Report CartaCobranca();         // "Carta de Cobrança"
Report CartaAvisoFinal();       // "Carta de Aviso Final"
Report CartaSPC();              // "Carta de SPC"
Report ProtocoloEntrega();      // "Protocolo de Entrega"

// The letter texts as the built-in layouts print them.
QString TextoAvisoFinal();
QString TextoSPC();

}
