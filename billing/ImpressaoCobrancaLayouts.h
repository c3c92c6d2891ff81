#pragma once
// Layouts embutidos da impressão de cobrança.  Todos leem o pipeline
// "Cobranca" (a consulta da janela, uma linha por título); os campos ditos da
// conta vêm de "ContasBancarias" (a conta bancária do título da linha) e os
// da empresa de "Empresa".  O layout guardado em SIS_RELATORIOS com o nome
// dado pela janela ("Cobrança Boletos " + a conta) toma o lugar destes a
// partir da primeira visualização.
#include "report/ReportModel.h"

namespace LayoutsImpressaoCobranca {

// Geometria do código de barras dos boletos: Interleaved 2 of 5 sem dígito
// acrescentado, barra estreita de 0,267 mm, larga três vezes, 13,5 mm de
// altura, alinhado à esquerda numa caixa de 128,6 mm.
constexpr double BarraEstreita = 0.267;
constexpr double RazaoBarras = 3.0;
constexpr double AlturaBarras = 13.5;
constexpr double LarguraCaixaBarras = 128.6;

// "Cobrança Boleto": A4 retrato, um título por página (canhoto de entrega,
// recibo do sacado e ficha de compensação com o código de barras).
Report Boleto();
// "Cobrança Formulário": 172 x 102 mm sem margens, os dados nos lugares do
// formulário pré-impresso do banco.
Report Formulario();
// "Cobrança Carnê": A4 paisagem, duas lâminas por página.
Report Carne();
// "Cobrança Recibo": Carta, um recibo do primeiro título no cabeçalho.
Report Recibo();
// "Cobrança Duplicata": A4, duas duplicatas por página.
Report Duplicata();
// O comprovante de entrega: Carta, uma linha por título.
Report Comprovante();

}
