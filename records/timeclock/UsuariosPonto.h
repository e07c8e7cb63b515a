#pragma once
#include "core/users/CadastroUsuarios.h"
#include "core/users/Usuario.h"

#include <vector>

// The users who punch (types 1, 2, 4) whose name holds the text, upper-cased
// or as typed (the text is literal: '%' and '_' match themselves); all of
// them for an empty text. Ordered by name.
ConsultaUsuarios MontaBuscaUsuariosPonto(const QString& Texto);
std::vector<TUsuario> BuscaUsuariosPonto(const QString& Texto);
