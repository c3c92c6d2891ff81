#include "movCaixaPagamentos.h"
