#pragma once
// Escritores dos arquivos de remessa: um por layout, cada um uma classe simples
// que recebe os valores da execução e os dos títulos e devolve os bytes do
// arquivo (Windows-1252, CR LF depois de cada registro).  Não leem o banco nem
// mostram nada, para que a janela, os testes e as medições os usem igual.
//
// Os registros escritos para cada código vêm da tabela de códigos de layout
// (LayoutsCobranca): header, detalhe, mensagens e trailer.  Um valor que não
// cabe no seu campo nunca é cortado em silêncio: Gerar() devolve os problemas
// e a remessa é recusada.
#include "LayoutsCobranca.h"
#include "RegistroArquivo.h"
#include "ValoresRemessa.h"
#include <QList>
#include <memory>

class EscritorArquivoRemessa {
public:
    explicit EscritorArquivoRemessa(int tamanho) : m_tamanho(tamanho) {}
    virtual ~EscritorArquivoRemessa() = default;

    int Tamanho() const { return m_tamanho; }   // 400 ou 240

    struct Resultado {
        QByteArray bytes;
        QList<ProblemaRemessa> problemas;   // vazio: o arquivo pode ser gravado
        int registros = 0;
    };
    Resultado Gerar(const ValoresRemessa &remessa, const QList<ValoresTitulo> &titulos) const;

protected:
    virtual void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const = 0;
    virtual void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const = 0;
    virtual void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const = 0;
    // Registros por título (para reservar memória).
    virtual int RegistrosPorTitulo() const { return 2; }

    RegistroArquivo Novo() const { return RegistroArquivo(m_tamanho); }

private:
    int m_tamanho;
};

// Santander CNAB 400: "033-101", "033-RCREG", "033-SREG", "033-CREG".
class EscritorSantander400 : public EscritorArquivoRemessa {
public:
    EscritorSantander400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Itaú CNAB 400: "341-109", "341-112", "341-175", "341-198".
class EscritorItau400 : public EscritorArquivoRemessa {
public:
    EscritorItau400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Bradesco CNAB 400: "237-06", "237-09", "237-19".
class EscritorBradesco400 : public EscritorArquivoRemessa {
public:
    EscritorBradesco400() : EscritorArquivoRemessa(400) {}
    // Texto fixo de todo detalhe, posições 335-394.
    static const QString TextoCorte;

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Banco do Brasil CNAB 240 ("001-11-7", "001-17-7" com TP_REMESSA "240"):
// header de arquivo, um lote (header, segmentos P, Q e R por título,
// trailer) e trailer de arquivo, com a numeração própria do lote.
class EscritorBancoBrasil240 : public EscritorArquivoRemessa {
public:
    EscritorBancoBrasil240() : EscritorArquivoRemessa(240) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
    int RegistrosPorTitulo() const override { return 3; }
};

// Banco do Brasil CNAB 400 ("001-11-7", "001-17-7" com TP_REMESSA "400"):
// detalhe tipo "7" (convênio de sete dígitos).
class EscritorBancoBrasil400 : public EscritorArquivoRemessa {
public:
    EscritorBancoBrasil400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
    int RegistrosPorTitulo() const override { return 1; }
};

namespace EscritoresRemessa {
// O escritor do código para o TP_REMESSA da conta; nullptr quando nenhum
// escritor deste programa serve (a remessa é recusada).
std::unique_ptr<EscritorArquivoRemessa> Criar(const QString &codigo, const QString &tpRemessa);
}
