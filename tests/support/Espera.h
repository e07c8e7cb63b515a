#pragma once
#include "EsperaEventos.h"

#include <gtest/gtest.h>

// The same, checked the GoogleTest way. Generous limits: the tests run under
// the sanitizers on small machines.
#define ESPERA_QUE(condicao, ms)                                                                                   \
    ASSERT_TRUE(EsperaQue([&]() { return bool(condicao); }, ms)) << "esperando: " #condicao

#define ESPERA_IGUAL(valor, esperado, ms)                                                                          \
    do {                                                                                                           \
        EsperaQue([&]() { return (valor) == (esperado); }, ms);                                                    \
        ASSERT_EQ(valor, esperado);                                                                                \
    } while (0)
