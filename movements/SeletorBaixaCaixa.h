#pragma once
// O que os dois seletores de baixa do Movimento de Caixa têm em comum
// (TmovCaixaRecebimentos e TmovCaixaPagamentos): a lista compartilhada de
// títulos (tblRecebimentos ou tblPagamentos) estreitada aos títulos em aberto,
// os filtros de vencimento, pessoa e documento, e a baixa por duplo clique (ou Enter na linha) no
// dia corrente do caixa, com a conta do caixa e a forma de caixa da
// configuração.
//
// Os valores digitados entram no filtro como valores (comparados um a um),
// nunca como texto de expressão; só títulos em aberto (situação "A", sem
// data de baixa) aparecem e só eles são baixados.
#include "ListaCompartilhada.h"
#include "mstMaster.h"

#include <QDate>
#include <memory>
#include <QVariant>

class DataSet;
class DBGrid;
class DBLookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;

class TSeletorBaixaCaixa : public TmstMaster {
    Q_OBJECT
public:
    // PagamentoBancario: o dia e a conta são os do Movimento Bancário (tblBancario),
    // a baixa grava também a data de débito e nenhuma forma de pagamento.
    enum class Tipo { Recebimento, Pagamento, PagamentoBancario };

    QLineEdit *edtVencimentoInicial;
    QLineEdit *edtVencimentoFinal;
    DBLookupCombo *cmbPessoa;
    QLineEdit *edtDocumento;
    QPushButton *btnSelecionar;
    QPushButton *btnTodos;
    DBGrid *grdTitulos;
    QLabel *lblNota;

    // "&Selecionar": os títulos em aberto que passam nos filtros preenchidos.
    void Selecionar();
    // "&Todos" (e ao mostrar): todos os títulos em aberto.
    void Todos();
    // Duplo clique ou Enter: baixa o título corrente no dia do caixa.  Falso quando
    // não havia título em aberto ou a gravação falhou.
    bool Baixar();

    DataSet &Titulos() const { return *m_titulos; }

protected:
    TSeletorBaixaCaixa(const QString &nome, Tipo tipo, QWidget *parent);

    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    void Filtrar(const QDate &inicio, const QDate &fim, const QVariant &pessoa, const QString &documento);
    DataSet *m_folha = nullptr;  // the day's sheet (tblCaixa or tblBancario)

    Tipo m_tipo;
    DataSet *m_titulos;
    DataSet *m_pessoas;
    // the filter the people list had before the picker narrowed it to active accounts
    std::unique_ptr<FiltroCompartilhado> m_filtroPessoas;
    QDate m_dia;
    QVariant m_contaCaixa;
    QVariant m_forma;
    bool m_mostrado = false;
};

// Uma data digitada "dd/mm/aaaa"; inválida quando a caixa está vazia ou
// incompleta.
QDate DataDigitada(const QString &texto);
// Uma caixa de data opcional: vazia (só a máscara) dá uma data nula e é
// aceita; preenchida, a data tem de ser válida.
bool DataLida(const QString &texto, QDate &data);
// A caixa "dd/mm/aaaa" com a máscara de digitação.
QLineEdit *CaixaDataDigitada(QWidget *pai, const char *nome);

// What the cash day's settlement of a receivable will write, shown before it
// is written: document, fine, interest, fee (when there is one), discount
// and the amount received, and, for a title settled after its due date with
// neither fine nor interest, a line saying so.  The title is the current row
// of `t`, already holding the settlement's values.
QString TextoBaixaRecebimento(DataSet &t, const QDate &dia);
