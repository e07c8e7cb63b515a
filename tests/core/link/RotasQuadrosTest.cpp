/*
 * Tests the opcode router that gives each PBX frame opcode at most one owner. A handler is
 * registered for one opcode or an inclusive range under an owner's name. Despacha calls the owner
 * of the frame's opcode and reports whether there was one, and Retira frees an opcode. A
 * registration that clashes is refused with a VekError naming both owners.
 */
#include "core/link/Buffer.h"
#include "core/link/RotasQuadros.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A short frame with one zero data byte; only its opcode matters to the router.
TBuffer QuadroVazio(quint8 opcode)
{
    TBuffer b(false, opcode);
    b.AdicionaByte(0);
    b.Finaliza();
    return b;
}

// Which owner each frame reached, by the owner's name.
class RotasQuadrosTest : public ::testing::Test {
protected:
    TRotasQuadros::Manipulador Dono(const QString& nome)
    {
        // Records the opcode under the given name, which may differ from the registered owner's,
        // so a test can tell which handler got which frame.
        return [this, nome](TBuffer& b) { recebidos[nome].push_back(b.Opcode); };
    }
    bool Despacha(quint8 opcode)
    {
        TBuffer b = QuadroVazio(opcode);
        return rotas.Despacha(b);
    }
    // The message of the refusal, empty when the registration was taken.
    template <typename F>
    QString Recusa(F&& registra)
    {
        try {
            registra();
        } catch (const VekError& e) {
            return e.message();
        }
        return {};
    }

    TRotasQuadros rotas;
    std::map<QString, std::vector<quint8>> recebidos;
};

TEST_F(RotasQuadrosTest, EachFrameReachesTheOwnerOfItsOpcodeAndUnknownOnesNobody)
{
    rotas.Registra(0x00, 0x7F, QStringLiteral("terminal"), Dono(QStringLiteral("terminal")));
    rotas.Registra(0xA5, QStringLiteral("bilhetes"), Dono(QStringLiteral("bilhetes")));
    // Both ends of 0x00..0x7F reach the range's owner, so the range is inclusive.
    for (quint8 op : {0x00, 0x41, 0x7F, 0xA5})
        EXPECT_TRUE(Despacha(op)) << int(op);
    // 0xA4 and 0xA6 sit on either side of the single opcode 0xA5, and 0x80 is just past the range;
    // none of them has an owner.
    for (quint8 op : {0x80, 0xA4, 0xA6, 0xFF})
        EXPECT_FALSE(Despacha(op)) << int(op);
    EXPECT_EQ(recebidos[QStringLiteral("terminal")], (std::vector<quint8>{0x00, 0x41, 0x7F}));
    EXPECT_EQ(recebidos[QStringLiteral("bilhetes")], (std::vector<quint8>{0xA5}));
    EXPECT_TRUE(rotas.Registrado(0x41));
    EXPECT_FALSE(rotas.Registrado(0x80));
}

TEST_F(RotasQuadrosTest, ASecondOwnerIsRefusedByNameAndTheFirstKeepsItsFrames)
{
    rotas.Registra(0x00, 0x7F, QStringLiteral("terminal"), Dono(QStringLiteral("terminal")));
    rotas.Registra(0x9A, QStringLiteral("eventos"), Dono(QStringLiteral("eventos")));

    // The message names the opcode, its current owner and the owner that was refused.
    EXPECT_EQ(Recusa([&] { rotas.Registra(0x9A, QStringLiteral("ponto"), Dono(QStringLiteral("ponto"))); }),
              QStringLiteral("O quadro 0x9A do PABX já é tratado por eventos; ponto não pode tratá-lo também."));
    // A range that overlaps one owned opcode takes none of its opcodes.
    EXPECT_EQ(Recusa([&] { rotas.Registra(0x70, 0x90, QStringLiteral("outro"), Dono(QStringLiteral("outro"))); }),
              QStringLiteral("O quadro 0x70 do PABX já é tratado por terminal; outro não pode tratá-lo também."));
    // 0x95..0x9B overlaps 0x9A, owned by eventos, so even the free 0x95 stays without an owner.
    EXPECT_FALSE(Recusa([&] { rotas.Registra(0x95, 0x9B, QStringLiteral("outro"), Dono(QStringLiteral("outro"))); })
                     .isEmpty());
    EXPECT_FALSE(rotas.Registrado(0x95));
    // An empty handler is no owner.
    EXPECT_FALSE(Recusa([&] { rotas.Registra(0xA0, QStringLiteral("vazio"), {}); }).isEmpty());
    EXPECT_FALSE(rotas.Registrado(0xA0));

    // Dispatching after the refusals shows the first owners unchanged: 0x70 still goes to
    // terminal, and 0x95 goes to nobody.
    for (quint8 op : {0x9A, 0x70, 0x95})
        Despacha(op);
    EXPECT_EQ(recebidos[QStringLiteral("eventos")], (std::vector<quint8>{0x9A}));
    EXPECT_EQ(recebidos[QStringLiteral("terminal")], (std::vector<quint8>{0x70}));
    EXPECT_TRUE(recebidos[QStringLiteral("ponto")].empty());
    EXPECT_TRUE(recebidos[QStringLiteral("outro")].empty());
}

TEST_F(RotasQuadrosTest, AnOwnerThatLeavesFreesItsOpcodeForTheNext)
{
    // The handler records under a different name than the owner, so the two registrations of
    // depurador can be told apart.
    rotas.Registra(0xAB, QStringLiteral("depurador"), Dono(QStringLiteral("primeiro")));
    rotas.Retira(0xAB);
    // Once removed, the opcode has no owner, so dispatch reports false.
    EXPECT_FALSE(Despacha(0xAB));
    rotas.Registra(0xAB, QStringLiteral("depurador"), Dono(QStringLiteral("segundo")));
    EXPECT_TRUE(Despacha(0xAB));
    EXPECT_TRUE(recebidos[QStringLiteral("primeiro")].empty());
    EXPECT_EQ(recebidos[QStringLiteral("segundo")], (std::vector<quint8>{0xAB}));
}

} // namespace
