#pragma once
// Senhas dos usuários do programa.  O banco guarda só um resumo PBKDF2-SHA256
// com sal da senha em maiúsculas (o login não distingue maiúsculas), no texto
// "pbkdf2-sha256$<iterações>$<sal em hex>$<resumo em hex>".
#include <QString>

// O resumo de `senha` com um sal novo.
QString HashSenha(const QString &senha);

// Confere `senha` com um resumo gravado por HashSenha; falso para um resumo
// vazio ou mal formado.
bool ConfereSenha(const QString &senha, const QString &resumo);

// Verdadeiro quando `guardada` tem a forma de um resumo de HashSenha.  Os
// programas mais antigos da família guardavam a senha em texto: essa confere
// uma vez pela comparação antiga e é trocada pelo resumo no mesmo login.
bool EhResumoSenha(const QString &guardada);
