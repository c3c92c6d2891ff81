#pragma once
// Rotinas gerais do sistema: CPF e CNPJ, campos de largura fixa dos arquivos
// de banco, valores em centavos, datas ddmmaa e ddmmaaaa, arredondamento,
// acentos, nome do computador, acerto do relógio e envio de e-mail pelo
// programa de correio da área de trabalho.  Nenhuma rotina guarda estado.
#include "money/Currency.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

// Texto que não pode ser lido como número ou data (dígito inválido, data
// impossível).  Quem lê arquivos de banco deixa o erro encerrar a operação.
class ErroConversao : public std::invalid_argument {
public:
    explicit ErroConversao(const QString &mensagem)
        : std::invalid_argument(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// CPF e CNPJ
QString FormatarCPF(const QString &texto);
QString FormatarCNPJ(const QString &texto);
bool ValidarCPF(const QString &texto);
bool ValidarCNPJ(const QString &texto);

// Campos de largura fixa
QString CompletarDireita(const QString &texto, int largura);
QString CompletarEsquerda(const QString &texto, int largura);
QString CompletarZeros(const QString &texto, int largura);
QString FormatarValor(int largura, Currency valor);

// Dinheiro em centavos: meio centavo somado e arredondado para o centavo de baixo.
Currency ArredondarValor(Currency valor);

// Datas.  Uma data nula é escrita como a data zero (30/12/1899), para que o
// campo mantenha a largura; a leitura de "000000"/"00000000" ou de texto
// vazio devolve uma data nula.  Leituras inválidas lançam ErroConversao.
QString DataDDMMAA(const QDate &data);
QString DataDDMMAAAA(const QDate &data);
QDate LerDataDDMMAA(QStringView texto);
QDate LerDataDDMMAAAA(QStringView texto);
QDate LerDataDDMMAA(const QString &texto);
QDate LerDataDDMMAAAA(const QString &texto);
int MesDaData(const QDate &data);

// Data digitada numa caixa: "dd/mm/aaaa", também com dia e mês de um só
// dígito ("1/3/2024").  Caixa em branco (ou só a máscara) é data nenhuma:
// verdadeiro, com a data nula.  Falso quando o texto não é uma data.  Toda
// janela que lê uma data digitada passa por aqui, de modo que a lista e o
// relatório aberto da mesma janela leem a mesma data.
bool LerDataDigitada(const QString &texto, QDate &data);

// Período cujo fim vem antes do início: a mensagem que o recusa, nomeando as
// caixas ("Período: a data final (01/02/2024) é anterior à data inicial
// (01/03/2024).").
QString TextoPeriodoInvertido(const QString &periodo, const QDate &inicio, const QDate &fim);
// Verdadeiro quando falta uma das datas ou o fim não vem antes do início.
// Senão mostra TextoPeriodoInvertido, põe o foco na caixa final (quando
// dada) e devolve falso: nada é pesquisado nem impresso.
bool ConferirPeriodo(const QString &periodo, const QDate &inicio, const QDate &fim, QWidget *caixaFinal = nullptr);
// Uma faixa de números digitada em duas caixas (dias em atraso, valores) é
// recusada como um período invertido: "Dias em Atraso: o valor final (5) é
// menor que o valor inicial (10)." (`casas`: as casas mostradas).  Faltando
// um dos lados, vale.
bool ConferirFaixa(const QString &faixa, const std::optional<Currency> &inicio, const std::optional<Currency> &fim,
                   int casas, QWidget *caixaFinal = nullptr);

// Texto
QString RemoverAcentos(const QString &texto);
QString SomenteNumeros(const QString &texto);
QString TrocarCaractere(const QString &texto, QChar de, QChar para);

// Linha CMC7 de um cheque como o leitor a digita ("<" no início): banco nas
// posições 2 a 4, agência de 5 a 8, número do cheque de 14 a 19 e conta de
// 27 a 32.  Numa linha curta o que falta fica vazio.
struct LinhaCmc7 {
    QString banco, agencia, cheque, conta;
};
LinhaCmc7 LerLinhaCmc7(const QString &linha);

// Sistema operacional
QString NomeComputador();
// Acerta o relógio local (segundos inteiros); uma recusa do sistema é ignorada.
void AcertarRelogio(const QDateTime &dataHora);

// Entrega a mensagem ao programa de correio da área de trabalho.  Os anexos
// que não são arquivos existentes são descartados.  Verdadeiro quando o
// programa aceitou a mensagem; falso quando o usuário cancelou ou houve
// erro (este mostrado como "Ocorreu um erro inesperado!" com o código).
bool EnviarEmailMAPI(const QString &endereco, const QString &assunto, const QString &texto,
                     bool exibir, const QStringList &anexos = {});

// Onde as rotinas gerais mostram suas mensagens de erro.  Sem nada instalado,
// uma caixa de mensagem crítica; a camada de diálogos do programa e os testes
// instalam a sua.  Uma função vazia volta ao padrão.
void DefinirExibicaoErro(std::function<void(const QString &)> exibir);
