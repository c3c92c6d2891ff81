#pragma once
// Envio de Arquivo de Remessa: os recebimentos abertos de uma conta bancária
// num arquivo de remessa no layout do código de cobrança da conta.
//
// Um clique em "Salvar Arquivo" é uma execução, e uma execução é uma unidade:
//   1. o arquivo é escolhido e os títulos selecionados (valores ligados);
//   2. verificações: código de cobrança com escritor, TP_REMESSA que o escritor
//      aceita, números de documento só com dígitos, valor acima de 0,00 e
//      CPF ou CNPJ válido do pagador (o que o banco recusa), cada valor
//      cabendo no seu campo.  Uma recusa mostra a mensagem com os títulos e
//      nada muda;
//   3. o arquivo é escrito num arquivo temporário ao lado do escolhido;
//   4. numa transação: o número da remessa da conta (um UPDATE ... RETURNING,
//      que segura a linha da conta até o fim), a linha de ORV_REMESSAS com o
//      total e a marca ID_REMESSA de cada título, posta só enquanto o título
//      guarda, lido e travado dentro da transação, o que a execução leu e
//      escreveu no arquivo (valores, conta, remessa, carimbo); um título
//      mudado, baixado, posto em outra remessa ou passado para outra conta
//      desde a seleção recusa a execução, nomeado;
//   5. o arquivo toma o lugar do escolhido e a transação é confirmada.
// Uma falha em qualquer passo desfaz tudo: nem número, nem remessa, nem
// marcas, nem arquivo (um arquivo antigo com o mesmo nome volta ao lugar).
//
// Os filtros que a janela põe nas listas compartilhadas de clientes, contas
// bancárias e centros de custo (só as ativas) voltam como estavam quando ela
// fecha.  Com "Todos" desmarcado e nenhum cliente (ou centro de custo)
// escolhido, a seleção não filtra por ele.
#include "db/DataSet.h"
#include "mstMaster.h"
#include <QDate>

class DBDateEdit;
class DBLookupCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
struct ValoresTitulo;

class TfrmCobrancaRemessa : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaRemessa(QWidget *parent = nullptr);
    ~TfrmCobrancaRemessa() override;

    // os títulos da execução
    DataSet tblCobranca;

    QGroupBox *grpClientes;
    QCheckBox *chkClientes;
    DBLookupCombo *edtClientes;
    QGroupBox *grpContaCorrente;
    DBLookupCombo *edtContaCorrente;
    QGroupBox *grpCentrosCusto;
    QCheckBox *chkCentrosCusto;
    DBLookupCombo *edtCentrosCusto;
    QGroupBox *grpVencimento;
    DBDateEdit *edtDataInicial;
    DBDateEdit *edtDataFinal;
    QGroupBox *grpEmissao;
    DBDateEdit *edtEmissaoInicial;
    DBDateEdit *edtEmissaoFinal;
    QCheckBox *chkRejeitados;
    QCheckBox *chkReenviar;
    QGroupBox *grpAvisos;
    QPlainTextEdit *memSaida;
    QGroupBox *grpProgresso;
    QLabel *txtProgresso;
    QProgressBar *ProgressBar;
    QPushButton *Button1;

    // "Salvar Arquivo": a execução inteira.
    void Button1Click();
    // A execução para o arquivo já escolhido (o clique pede o nome e chama
    // esta).  Verdadeiro quando a remessa foi gravada.
    bool GerarRemessa(const QString &arquivo);
    // Só a seleção: abre tblCobranca com os filtros da janela.  Falso quando
    // um filtro não pôde ser lido (a mensagem foi mostrada).
    bool Selecionar();

    // O que faz o banco recusar o título, antes de qualquer escrita: valor de
    // 0,00 ou menos, pagador sem CPF (pessoa física) ou CNPJ válido.  Vazio
    // quando o banco o aceita.
    static QString RecusaDoBanco(const ValoresTitulo &titulo);

    // Chamado a cada título gravado (medições e testes); vazio por padrão.
    std::function<void(int)> aoProgredir;

private:
    struct ListaGuardada {
        DataSet *lista;
        bool filtrada;
        QString filtro;
    };
    void montarTela();
    void habilitar(bool sim);
    bool lerData(DBDateEdit *edt, QDate *data);
    QVariant contaEscolhida() const;

    QList<ListaGuardada> m_guardadas;
};
