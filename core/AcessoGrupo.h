#pragma once
// Consulta de acesso do grupo, provisória: a janela principal a usa até que
// TdtmSistema::TemAcesso (junto do login) esteja no programa.  Regras: um
// código fora de SIS_ACESSOS é permitido; listado sem direito para o grupo,
// permitido; com direito "S", permitido; qualquer outro ("N", "C"), negado.
#include <QString>

class Connection;

bool TemAcessoGrupo(Connection &conexao, int idGrupo, const QString &codigo);
