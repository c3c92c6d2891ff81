#pragma once
// Escritores CNAB 400 de HSBC, Banco Real, Unibanco, Banestes e Mercantil,
// sobre a mesma base dos demais (EscritoresRemessa.h).
//
// Decisões de formação comuns a estes escritores:
//  - Um valor mais largo que o seu campo numérico é recusado, como em todos
//    os escritores: nunca vai ao banco um valor, uma conta ou um juro cortado.
//  - O número da remessa é um contador que só sobe; onde o banco lhe dá
//    poucos dígitos (Unibanco 3, Real 4, Mercantil 5) vão os últimos dígitos,
//    para que a conta não deixe de gerar remessas ao passar de 999.
//  - "Sem acentos" nas mensagens tira os acentos e mantém maiúsculas e
//    minúsculas como digitadas; "como digitada" mantém também os acentos
//    (um byte Windows-1252 por caractere).
#include "EscritoresRemessa.h"

// HSBC: "399-REG" (cobrança registrada) e "399-CNR" (sem registro, com o
// registro de mensagens "2" depois do detalhe quando a linha 0 tem texto).
class EscritorHsbc400 : public EscritorArquivoRemessa {
public:
    EscritorHsbc400() : EscritorArquivoRemessa(400) {}
    // Agência aparada seguida da conta, sem separador.
    static QString AgenciaConta(const ValoresRemessa &r);

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Banco Real: "356-20" e "356-42" (um layout, mensagens tipo "8") e
// "356-57" (outro layout, mensagens tipo "7").  Até quatro registros de
// mensagem por título, de cinco linhas cada.
class EscritorBancoReal400 : public EscritorArquivoRemessa {
public:
    EscritorBancoReal400() : EscritorArquivoRemessa(400) {}
    // CPF: todos os dígitos menos os dois últimos, "000" e os dois últimos;
    // CNPJ sem mudança.
    static QString DocumentoSacado(const ValoresTitulo &t);
    static constexpr int RegistrosDeMensagem = 4;
    static constexpr int LinhasPorRegistro = 5;

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
    int RegistrosPorTitulo() const override { return 2; }
};

// Unibanco: "409-20" (cobrança especial: detalhe tipo "2" e sempre um
// registro de mensagem tipo "5") e "409-06" (detalhe comum, sem mensagens).
class EscritorUnibanco400 : public EscritorArquivoRemessa {
public:
    EscritorUnibanco400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Banestes: "021-01" e "021-03"; um segundo registro (movimento "76") com
// as linhas 1 a 3 quando a mensagem do título tem duas linhas ou mais.
class EscritorBanestes400 : public EscritorArquivoRemessa {
public:
    EscritorBanestes400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
};

// Mercantil: "389-03".
class EscritorMercantil400 : public EscritorArquivoRemessa {
public:
    EscritorMercantil400() : EscritorArquivoRemessa(400) {}

protected:
    void Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const override;
    void Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t, unsigned registros) const override;
    void Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const override;
    int RegistrosPorTitulo() const override { return 1; }
};
