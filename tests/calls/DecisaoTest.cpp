/*
 * Table-driven tests of DecideSalvarChamada. Each Caso builds a call from type, number, duration,
 * phase and cut flag, optionally changes a default TRConfChamadas, and states whether the call
 * should be saved. The cases cover the per-type switches, the minimum duration, calls without a
 * number, phase 2, cut calls, and the types saved whatever the switches say.
 */
#include "calls/Chamadas.h"
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    quint8 tipo;
    const char* numero;
    qint64 duracao;
    quint8 fase;
    bool cortada;
    // When ajusta is empty, the default settings are used unchanged.
    std::function<void(TRConfChamadas&)> ajusta;
    bool salva;
};

// Printing a Caso as its name keeps gtest's parameter output readable.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }

class Decisao : public ::testing::TestWithParam<Caso> {};

TEST_P(Decisao, RegrasDeGravacao)
{
    const Caso& k = GetParam();
    TRConfChamadas conf;
    if (k.ajusta)
        k.ajusta(conf);
    TChamada c;
    // DefineTipo is used instead of assigning Tipo, so the call follows the same type rules as
    // elsewhere.
    c.DefineTipo(k.tipo);
    c.Numero = QString::fromLatin1(k.numero);
    c.Duracao = k.duracao;
    c.Fase = k.fase;
    c.Cortada = k.cortada;
    EXPECT_EQ(DecideSalvarChamada(c, conf), k.salva);
}

// Turns off every per-type switch and raises the minimum to 59 seconds, to show which types are
// saved regardless.
auto todasDesligadas = [](TRConfChamadas& c) {
    c.SalvarSaintes = c.SalvarEntrantes = c.SalvarInternas = c.SalvarConsultas = c.SalvarNaoAtendidas = false;
    c.SalvarDuracaoMin = 59;
};
// With a 30 second minimum, 29 seconds is rejected and 30 accepted, so the limit is inclusive.
// Not-answered and consultation calls pass even below it.
auto minimo30 = [](TRConfChamadas& c) { c.SalvarDuracaoMin = 30; };

// Outgoing calls need a number unless SalvarSemNumero is set, while incoming and internal calls do
// not. Phase 2 stops outgoing, incoming and special calls. A cut call without a number is
// rejected. Special and voice mail calls pass with every switch off. The last argument names each
// test after its case, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Casos, Decisao,
    ::testing::Values(
        Caso{"EfetuadaComum", TipoEfetuada, "33334444", 60, 3, false, {}, true},
        Caso{"EfetuadaSemNumero", TipoEfetuada, "", 60, 3, false, {}, false},
        Caso{"EfetuadaSemNumeroPermitida", TipoEfetuada, "", 60, 3, false,
             [](TRConfChamadas& c) { c.SalvarSemNumero = true; }, true},
        Caso{"RecebidaSemNumero", TipoRecebida, "", 60, 3, false, {}, true},
        Caso{"InternaSemNumero", TipoInterna, "", 0, 0, false, {}, true},
        Caso{"InternaDesligada", TipoInterna, "11", 60, 0, false,
             [](TRConfChamadas& c) { c.SalvarInternas = false; }, false},
        Caso{"EfetuadaDesligada", TipoEfetuada, "33334444", 60, 3, false,
             [](TRConfChamadas& c) { c.SalvarSaintes = false; }, false},
        Caso{"RecebidaDesligada", TipoRecebida, "33334444", 60, 3, false,
             [](TRConfChamadas& c) { c.SalvarEntrantes = false; }, false},
        Caso{"Minimo30De29", TipoEfetuada, "33334444", 29, 3, false, minimo30, false},
        Caso{"Minimo30De30", TipoEfetuada, "33334444", 30, 3, false, minimo30, true},
        Caso{"NaoAtendidaDeZeroSegundos", TipoNaoAtendida, "33334444", 0, 2, false, minimo30, true},
        Caso{"NaoAtendidaDesligada", TipoNaoAtendida, "33334444", 60, 3, false,
             [](TRConfChamadas& c) { c.SalvarNaoAtendidas = false; }, false},
        Caso{"ConsultaCurtaComMinimo", TipoConsulta, "", 1, 2, false, minimo30, true},
        Caso{"EfetuadaParadaNaFase2", TipoEfetuada, "33334444", 60, 2, false, {}, false},
        Caso{"RecebidaParadaNaFase2", TipoRecebida, "33334444", 60, 2, false, {}, false},
        Caso{"EspecialParadaNaFase2", TipoEspecial, "33334444", 60, 2, false, {}, false},
        Caso{"EspecialComum", TipoEspecial, "33334444", 60, 3, false, todasDesligadas, true},
        Caso{"CortadaSemNumero", TipoRecebida, "", 60, 3, true, {}, false},
        Caso{"CortadaComNumero", TipoEfetuada, "33334444", 60, 3, true, {}, true},
        Caso{"VoiceMailComTudoDesligado", TipoVoiceMail, "", 0, 2, true, todasDesligadas, true}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
