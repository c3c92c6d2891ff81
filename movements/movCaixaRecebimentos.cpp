#include "movCaixaRecebimentos.h"
