#pragma once
// Impressoras de cheque em porta serial (COM1 a COM5), por modelo: "B"
// Bematech, "C" Chronos, "H" Schalter, "P" Perto, "S" Sotomaq.  Todas atrás
// de uma interface só: ativar na porta, perguntar se há cheque posicionado,
// imprimir (banco, valor, data, favorecido e cidade) e desativar.
//
// A porta "COMn" chega a um dispositivo pela variável de ambiente
// ORVANEL_COMn (por exemplo ORVANEL_COM2=/dev/pts/7); sem ela, /dev/ttyS(n-1).
//
// Cada modelo tem o seu jogo de comandos (ComandosImpressoraCheque): a
// pergunta de situação, as respostas de cheque posicionado e não posicionado
// e um comando por campo.  Os bytes de cada modelo estão na tabela de
// ImpressoraCheque.cpp; quem acertar um modelo pelo manual do fabricante muda
// só a sua linha da tabela.
#include "money/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

struct DadosCheque {
    QString banco;        // número do banco (CD_BANCO da conta)
    Currency valor;
    QDate data;           // a data escrita no cheque
    QString favorecido;
    QString cidade;       // local de emissão
};

struct ComandosImpressoraCheque {
    char modelo;                 // 'B', 'C', 'H', 'P' ou 'S'
    const char *nome;
    QByteArray situacao;         // pergunta "há cheque posicionado?"
    QByteArray posicionado;      // resposta: cheque pronto
    QByteArray banco, valor, data, favorecido, cidade, imprimir;  // prefixos de cada comando
    QByteArray fim;              // fim de cada comando
    bool anoCom4Digitos;         // data como ddmmaaaa (senão ddmmaa)
    int digitosValor;            // valor em centavos, com zeros à esquerda
};

// O jogo de comandos de um modelo; nullptr para uma letra desconhecida.
const ComandosImpressoraCheque *ComandosDoModelo(QChar modelo);

// Os bytes que o modelo recebe para imprimir um cheque (sem a pergunta de situação).
QByteArray MontarComandosCheque(const ComandosImpressoraCheque &c, const DadosCheque &d);

// O dispositivo de uma porta "COMn" (ou o próprio texto quando já é um caminho).
QString DispositivoDaPorta(const QString &porta);

class ImpressoraCheque {
public:
    virtual ~ImpressoraCheque() = default;
    virtual QString Modelo() const = 0;
    // Abre a porta; false (com o motivo em *erro) quando não abriu.
    virtual bool Ativar(const QString &porta, QString *erro = nullptr) = 0;
    virtual bool Ativa() const = 0;
    // Pergunta à impressora se há um cheque posicionado.
    virtual bool ChequePosicionado() = 0;
    virtual bool ImprimirCheque(const DadosCheque &dados) = 0;
    // Libera a porta.
    virtual void Desativar() = 0;
};

// A impressora serial do modelo; nullptr para uma letra desconhecida.
std::unique_ptr<ImpressoraCheque> CriarImpressoraCheque(QChar modelo);

// Os testes trocam a fábrica (nula: a serial).
using FabricaImpressoraCheque = std::function<std::unique_ptr<ImpressoraCheque>(QChar)>;
void DefinirFabricaImpressoraCheque(FabricaImpressoraCheque fabrica);
