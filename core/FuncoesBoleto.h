#pragma once
// Aritmética do boleto: fator de vencimento, dígitos verificadores do nosso
// número e do código de barras, código de barras e linha digitável.
// Todas trabalham sobre textos de dígitos decimais; um caractere que não é
// dígito lança ErroConversao.
#include "FuncoesGerais.h"
#include <QDate>
#include <QString>

// Dias desde 07/10/1997, sempre com quatro dígitos ("0000" antes dessa data);
// a partir de 22/02/2025 o fator recomeça em 1000, como fazem os bancos.
QString FatorVencimento(const QDate &data);
inline QString FatorVencimento(const QDateTime &dataHora) { return FatorVencimento(dataHora.date()); }

QString Modulo10(const QString &digitos);
// Restos 0 e 1 dão "1" (dígito geral do código de barras).
QString Modulo11(const QString &digitos);
// Restos 0 e 1 dão "0".
QString Modulo11Zero(const QString &digitos);
// O mesmo resultado de Modulo11.
QString Modulo11Um(const QString &digitos);
// Pesos 2 a 7; "P" quando o resto é 1.
QString Modulo11Base7(const QString &digitos);

// 43 dígitos (banco, moeda, fator, valor, campo livre) -> os 44 do código de
// barras, com o dígito geral na posição 5.
QString CodigoBarras(const QString &digitos43);

// 44 dígitos na ordem da linha digitável (banco, moeda, campo livre, dígito
// geral, fator, valor) -> a linha com pontos e brancos, 54 caracteres.
QString LinhaDigitavel(const QString &digitos44);
