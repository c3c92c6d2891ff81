#pragma once
// Prestação de Contas: for one period, the amount each company must account
// for, read from an INI file that another program writes, and its report.
//
// The window itself is never shown: the menu item creates it, runs
// CarregarPrestacaoContas (file dialog, reading, preview) and frees it.
//
// The file (Windows-1252 or UTF-8, read by IniFile):
//   [Dados]      Periodo=<the period as printed>   Qtde_Empresas=<n>
//   [Empresa_1] .. [Empresa_n]
//                TX_FANTASIA=<name>  CNPJ=<CPF or CNPJ>  Valor=<1234,56>
// "Valor" is read with the decimal comma and no thousands point whatever the
// machine's settings; anything else ("1.234,56", "1234.56", text) counts 0.
#include "mstMaster.h"
#include "db/MemTable.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"
#include <QVariant>
#include <memory>
#include <optional>

class Currency;

class TrelPrestacaoContas : public TmstMaster {
    Q_OBJECT
public:
    explicit TrelPrestacaoContas(QWidget *owner = nullptr);
    ~TrelPrestacaoContas() override;

    // ID, TX_NOME (60), TX_CNPJ (18), VALOR; filled by Carregar, emptied
    // (closed) after the preview.
    MemTable tblPrestacaoContas;
    // The period text of the file, held between reading and printing.
    QString Periodo;

    // Asks for the file, reads it and previews the report; a cancelled
    // dialog does nothing.
    void CarregarPrestacaoContas();
    // Reads the file into tblPrestacaoContas and Periodo (the table is left
    // open).  A missing key reads as empty (no companies, empty period).
    // False, with the reason in *erro and nothing read, for a file that is
    // not a regular one (a pipe, a device) or is larger than MaxArquivo.
    bool Carregar(const QString &arquivo, QString *erro = nullptr);
    // A list of a few hundred companies has some tens of kilobytes.
    static constexpr qint64 MaxArquivo = 4LL * 1024 * 1024;

    // Only the digits: 11 as a CPF, 14 as a CNPJ (an alphanumeric CNPJ keeps
    // its letters), any other length as the digits alone.
    static QString FormatarDocumento(const QString &documento);
    // "Valor" of a company section: decimal comma, optional sign; nothing
    // else is readable.
    static std::optional<Currency> LerValor(const QString &texto);

    // "TX_PERIODO" gives the period; any other name nothing.
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;

    // The built-in layout "Prestação de Contas".
    static Report Layout();

protected:
    // Hands the layout to the report preview.
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
    std::unique_ptr<TablePipeline> m_pplPrestacaoContas;
};
