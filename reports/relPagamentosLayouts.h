#pragma once
// Built-in layouts of the payables report.  The layout kept in SIS_RELATORIOS
// under the same name takes their place once it exists.
#include "report/ReportModel.h"

namespace LayoutsPagamentos {

// "Relatório de Pagamentos" (format "Todos os Pagamentos"): over the pipeline
// "Pagamentos", grouped by DT_REFERENCIA; columns "Data", "Nome"
// (TX_FAVORECIDO), "Descrição", "Vl.Documento", "Pagamento" (DT_VENCIMENTO)
// and "Vl.Pagamento"; "Subtotal" per date and "Total" of both amounts.
Report RelatorioPagamentos();
// "Pagamentos em Aberto", and "Pagamentos em Aberto no Período" under its own name.
Report RelatorioPagamentosAberto();
Report RelatorioPagamentosAbertoPeriodo();
// "Pagamentos em Atraso": fine, interest, total due and protest date.
Report RelatorioPagamentosAtraso();
Report RelatorioPagamentosRealizados();
Report RelatorioPagamentosDespesa();
Report RelatorioPagamentosJuros();

}
