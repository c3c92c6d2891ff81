#pragma once
// The printing of the supplier registry: the supplier list, the supplier's
// record and the mailing labels of the marked suppliers (by name or by
// contacts), previewed through the report engine with built-in layouts that
// the layouts kept in SIS_RELATORIOS under the same names replace.  They read
// the shared supplier datasets as the window has them open and leave them as
// they found them.
#include "report/ReportModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

class DataPipeline;
class QWidget;

namespace ImpressaoFornecedores {

// "Relação de Fornecedores" (landscape A4) over "Fornecedores": code, name,
// address, district, city, state, telephone, CNPJ, contact.
Report LayoutRelacao();
// "Formulário de Fornecedores": the supplier ("Fornecedores", one record)
// with its contacts ("Contatos"), references ("Comerciais", "Bancos") and the
// history rows marked for printing ("Historico").
Report LayoutFicha();
// "Etiquetas de Fornecedores": Letter paper, three labels a row; the pipeline
// "Etiquetas" holds one record per row with the label fields suffixed _1,
// _2 and _3.
Report LayoutEtiquetas();

// The fields of one label, in this order.
const QStringList &CamposEtiqueta();
// The labels to print from `posicao` on the sheet: (posicao - 1) blank ones,
// then one per marked supplier, or one per marked supplier's contact whose
// TP_IMPRESSAO is "S" (the contact's name as TX_CONTATO).
QList<QVariantList> MontarEtiquetas(bool contatos, int posicao);

void ImprimirRelacao(QWidget *pai);
void ImprimirFicha(QWidget *pai);
// Asks the starting position ("Impressão de Etiquetas"), then previews the
// labels.  A position that is not a whole number from 1 on is refused with a
// message before anything is read.
void ImprimirEtiquetas(bool contatos, QWidget *pai);

// What shows a report; the preview window unless replaced (tests).
using Exibicao = std::function<void(Report &, const QList<DataPipeline *> &, QWidget *)>;
void DefinirExibicao(Exibicao exibir);

}
