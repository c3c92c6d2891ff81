#pragma once
// tblRetorno: a tabela em memória das linhas de um retorno (ou de um arquivo
// de depósitos), refeita a cada leitura, e o modelo da grade grdBaixas.
//
// As cores das linhas seguem a situação enquanto a marca de cor é "N" (da
// leitura até o processamento ou a impressão); com "S" todas são brancas.
#include "LeitorRetorno.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

class TabelaRetorno : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TabelaRetorno(QObject* parent = nullptr);

    // Colunas da grade, na ordem: CD_BOLETO "Documento Cobrança", TX_CLIENTE
    // "Cliente", DT_VENCIMENTO "Vencimento", VL_DOCUMENTO "Valor",
    // DT_RECEBIMENTO "Recebimento", VL_DESCONTO "Desconto", VL_JUROS "Juros",
    // VL_MULTA "Multa", VL_RECEBIMENTO "Recebimento", VL_DIFERENCA
    // "Diferença", TP_SITUACAO "Sit.", TX_OCORRENCIA "Ocorrência",
    // TX_OBSERVACAO "Observação".
    static const QStringList& Campos();
    static const QStringList& Titulos();

    const QList<LinhaRetorno>& linhas() const { return m_linhas; }
    QList<LinhaRetorno>& linhas() { return m_linhas; }
    int count() const { return int(m_linhas.size()); }
    const LinhaRetorno& at(int i) const { return m_linhas.at(i); }

    // Recria a tabela vazia.
    void recriar();
    void acrescentar(const QList<LinhaRetorno>& novas);
    // Avisa a grade de que as linhas mudaram.
    void atualizar();

    // Valor de uma coluna de tblRetorno pelo nome (as 22 colunas).
    static QVariant valor(const LinhaRetorno& l, const QString& campo);
    static const QStringList& TodasColunas();

    // Marca de cor: "N" pinta pelas situações, "S" deixa tudo branco.
    void setMarcaCor(const QString& marca);
    QString marcaCor() const { return m_marcaCor; }
    // Cor de fundo de uma situação (branco para as desconhecidas).
    static QColor CorSituacao(const QString& situacao);
    QColor corLinha(int linha) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<LinhaRetorno> m_linhas;
    QString m_marcaCor = QStringLiteral("N");
};
