#pragma once
// Senhas dos usuários do programa.  O banco guarda só um resumo PBKDF2-SHA256
// com sal da senha em maiúsculas (o login não distingue maiúsculas), no texto
// "pbkdf2-sha256$<iterações>$<sal em hex>$<resumo em hex>".
#include <QString>

// O resumo de `senha` com um sal novo, com IteracoesSenha() iterações.
QString HashSenha(const QString &senha);

// As iterações dos resumos novos: 100 000, o que custa um quinto de segundo
// por resumo.  Os programas de teste, que gravam e conferem senhas em bancos
// descartáveis a cada teste, pedem menos; a conferência lê as iterações do
// próprio resumo, então qualquer resumo gravado continua valendo.
constexpr int IteracoesSenhaPadrao = 100000;
int IteracoesSenha();
void DefinirIteracoesSenha(int iteracoes);

// Confere `senha` com um resumo gravado por HashSenha; falso para um resumo
// vazio ou mal formado.
bool ConfereSenha(const QString &senha, const QString &resumo);

// Verdadeiro quando `guardada` tem a forma de um resumo de HashSenha.  Os
// programas mais antigos da família guardavam a senha em texto: essa confere
// uma vez pela comparação antiga e é trocada pelo resumo no mesmo login.
bool EhResumoSenha(const QString &guardada);

class Connection;
class Field;

// Põe em `campo` o resumo de `senha`.  Um resumo que não cabe na coluna não é
// gravado cortado (ninguém entraria mais com ele): a mensagem é mostrada, o
// campo fica como estava e a resposta é falso.
bool PorResumoSenha(Field &campo, const QString &senha);

// Bancos dos programas mais antigos da família têm as colunas de senha de
// SIS_USUARIOS mais estreitas que um resumo: alarga-as, numa só instrução,
// antes de qualquer login.  Falso quando o banco recusou (o erro foi mostrado).
bool AlargarColunasSenha(Connection &conexao);
