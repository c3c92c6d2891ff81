#pragma once
// Conferência da inscrição estadual (IE) pelas regras públicas de cada
// unidade da federação: tamanho, prefixo fixo quando o estado o tem e os
// dígitos verificadores.  Brancos, pontos, traços e barras são ignorados;
// "ISENTO" (sem distinção de maiúsculas) é aceito em qualquer estado.
#include <QString>

// Verdadeiro quando `ie` é uma inscrição válida do estado `uf` (sigla de duas
// letras, sem distinção de maiúsculas).  Sigla desconhecida ou inscrição
// vazia: falso.
bool ValidarInscricaoEstadual(const QString &uf, const QString &ie);

// Verdadeiro quando `uf` é uma das 27 siglas ("AC" a "TO"), em maiúsculas.
bool ValidarUF(const QString &uf);
