#pragma once
// Códigos de layout de cobrança (CD_COBRANCA das contas bancárias).
//
// A lista dos códigos vive aqui, no programa, e não no banco: a tabela
// ORV_CARTEIRAS não é lida por nenhum caminho da cobrança.  Cada código diz o
// banco e a variante de cobrança (carteira, tamanho do convênio, com ou sem
// registro).  Os quatro caminhos da cobrança que dependem dele leem esta
// tabela e nenhuma outra:
//
//   - a remessa:          escritor do arquivo e registros que ele escreve;
//   - o retorno:          formatos de arquivo (CNAB 240 / CNAB 400) aceitos;
//   - a impressão:        se o boleto calcula os seus campos do banco;
//   - o boleto por e-mail: o modelo de banco do componente de boleto.
//
// Regras de comparação: o código é comparado inteiro, como texto exato
// (maiúsculas e minúsculas distintas, sem aparar brancos).  "033-101 " ou
// "237-6" não casam com nada.  Nenhum caminho desmonta o código, com duas
// exceções que ficam com quem as usa: o detalhe da remessa Bradesco lê a
// carteira nos caracteres 5 e 6 do código, e o retorno compara os três
// primeiros caracteres com o banco do arquivo (veja BancoDoCodigo()).
//
// Uso típico:
//
//   const LayoutCobranca* l = LayoutsCobranca::Procurar(codigo);
//   if (!l || l->remessa == EscritorRemessa::Nenhum) { recusar a remessa }
//   int formato = LayoutsCobranca::FormatoRemessa(codigo, tpRemessa);
//   if (formato == 0) { nenhum escritor serve este TP_REMESSA: recusar }
//   if (l->registros & RegistroRemessa::Cabecalho) { escrever o header }
//
// Todas as funções são puras, sem banco e sem estado; a tabela é constante.
#include <QList>
#include <QString>
#include <QStringList>

// Quem escreve a remessa de um código.
enum class EscritorRemessa {
    Nenhum,        // nenhum escritor: uma remessa deste código é recusada
    BancoBrasil,   // 001: CNAB 240 ou CNAB 400 conforme TP_REMESSA da conta
    Santander,     // 033, CNAB 400
    Bradesco,      // 237, CNAB 400 (carteira nos caracteres 5-6 do código)
    Itau,          // 341, CNAB 400
    BancoReal,     // 356, CNAB 400 (356-57 tem layout próprio)
    Hsbc,          // 399, CNAB 400 (399-REG registrada, 399-CNR sem registro)
    Unibanco,      // 409, CNAB 400 (409-20 cobrança especial, 409-06 comum)
    Banestes,      // 021, CNAB 400
    Mercantil,     // 389, CNAB 400
};

// Registros que o escritor escreve para o código (combinação de bits).
namespace RegistroRemessa {
enum : unsigned {
    Nenhum = 0,
    Cabecalho = 1u << 0,  // H: header do arquivo
    Detalhe = 1u << 1,    // D: um detalhe por título
    Mensagem = 1u << 2,   // M: registros de mensagem após o detalhe
    Trailer = 1u << 3,    // T: trailer do arquivo
};
}

// Formatos de arquivo de retorno aceitos para o código (combinação de bits).
namespace FormatoRetorno {
enum : unsigned {
    Nenhum = 0,
    Cnab240 = 1u << 0,
    Cnab400 = 1u << 1,
};
}

// Modelo de banco que o boleto por e-mail escolhe para o código.
enum class ModeloEmail {
    Nenhum,        // sem modelo: o envio por e-mail fica desabilitado
    BancoBrasil,
    Banestes,
    Santander,
    Bradesco,
    Itau,
    Mercantil,
    Hsbc,
};

struct LayoutCobranca {
    const char* codigo;        // CD_COBRANCA exato, ex. "033-101"
    const char* descricao;     // rótulo na lista "Descrição"; vazio = não oferecido
    EscritorRemessa remessa;   // Nenhum = a remessa recusa o código
    unsigned registros;        // RegistroRemessa::*; 0 quando não há escritor
    const char* carteira;      // carteira que a remessa tira do código: "11"/"17"
                               // (Banco do Brasil), "1"/"4"/"0" (Santander),
                               // "06"/"09"/"19" (Bradesco), "109".."198" (Itaú),
                               // "1"/"3" (Banestes); vazio nos demais
    unsigned retorno;          // FormatoRetorno::*
    bool boleto;               // a impressão do boleto calcula os campos do banco
    ModeloEmail email;

    QString Codigo() const { return QString::fromUtf8(codigo); }
    QString Descricao() const { return QString::fromUtf8(descricao); }
    bool Oferecido() const { return descricao[0] != '\0'; }
    bool TemRemessa() const { return remessa != EscritorRemessa::Nenhum; }
    bool LeRetorno(int formato) const;   // formato 240 ou 400
};

namespace LayoutsCobranca {

// Os 32 códigos, na ordem da tabela (por banco).
const QList<LayoutCobranca>& Todos();

// O código exato, ou nullptr quando não é um código conhecido.
const LayoutCobranca* Procurar(const QString& codigo);

// Os códigos oferecidos na lista "Descrição" da conta bancária (27), em ordem
// de rótulo.  Os rótulos ficam como estão (o de "033-101" termina em branco).
QList<const LayoutCobranca*> Oferecidos();
QStringList Descricoes();   // os rótulos de Oferecidos(), na mesma ordem

// Rótulo de um código (vazio quando o código não tem rótulo ou é desconhecido)
// e código de um rótulo exato (vazio quando nenhum código tem esse rótulo).
QString DescricaoDoCodigo(const QString& codigo);
QString CodigoDaDescricao(const QString& descricao);

// Caminhos da cobrança.  Código desconhecido: nenhum trabalho em nenhum deles.
EscritorRemessa Escritor(const QString& codigo);
unsigned RegistrosRemessa(const QString& codigo);
// Formato do arquivo de remessa (240 ou 400) que o escritor do código escreve
// para o TP_REMESSA da conta; 0 quando nenhum escritor serve (código sem
// escritor, ou Banco do Brasil com TP_REMESSA diferente de "240" e "400").
// Só o Banco do Brasil depende de TP_REMESSA; os demais são sempre 400.
int FormatoRemessa(const QString& codigo, const QString& tpRemessa);
// Carteira que a remessa escreve para o código (vazio quando não há).
QString CarteiraRemessa(const QString& codigo);
bool LeRetorno(const QString& codigo, int formato);   // formato 240 ou 400
bool CalculaBoleto(const QString& codigo);
ModeloEmail ModeloBoletoEmail(const QString& codigo);

// Os três primeiros caracteres do código (o número do banco), como o retorno
// os compara com o banco do arquivo; o código inteiro quando é mais curto.
QString BancoDoCodigo(const QString& codigo);

// Nome do escritor e do modelo, para mensagens e registros de log.
QString NomeEscritor(EscritorRemessa escritor);
QString NomeModelo(ModeloEmail modelo);

}  // namespace LayoutsCobranca
