/*
 * Sends RFID tag texts through TEnvioPorteiro in Tags mode, wired to a real TTerminalOperador
 * whose buffers go to a fake link. Inicia takes the texts and a target, and Passo is driven until
 * Enviando turns false. The queued frames are then released with TerminaEscrita, and their start
 * byte, command byte and payload are checked.
 */
#include "programming/extcommands/ComandoTerminal.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/extcommands/TagsRFID.h"
#include "tests/core/link/LinkFalso.h"

#include "platform/Messages.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The RFID strings go to the PBX link as terminal commands 0x97 of the
// operator extension, one per tick, in order.
TEST(EnvioLink, TagsViajamComoComandos97NoLinkDoPabx)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    ScriptedMessages msgs;
    ControleFalso controle;
    LinkFalso link(controle);
    link.Ativo = true;
    TRPabx pabx;
    pabx.EstadoTerminal.Instalado = 1;
    pabx.EstadoTerminal.Ramais[0x0102].Estado = 3;
    TTerminalOperador operador(pabx, 4, 0x0102, [&] { return controle.estado; },
                               [&](std::unique_ptr<TBuffer> b) { return link.AdicionarBuffer(std::move(b)); });
    TEnvioPorteiro::Servicos s;
    s.ComandoTerminal = [&](quint8 a, const QString& d) { return operador.EnviaComandoTerminal(a, d); };
    s.EstadoPorteiro = [] { return quint8(6); };
    TEnvioPorteiro envio(TEnvioPorteiro::Tipo::Tags, s);

    const QStringList textos{"#9587#", "59*#", "53101*12343#", "*D"};
    ASSERT_TRUE(envio.Inicia(textos, "301"));
    while (envio.Enviando())
        envio.Passo();
    // Frames that await no answer leave one after the other as each write ends.
    for (int i = 0; i < 10 && !link.Fila.empty(); ++i)
        link.TerminaEscrita();
    // Four texts produce five frames. The first frame's expected payload differs in form from the
    // tag frames.
    ASSERT_EQ(link.escritos.size(), 5) << msgs.texts().join("\n").toStdString();
    QStringList dados;
    for (const QByteArray& q : link.escritos) {
        EXPECT_EQ(quint8(q[0]), 0xFA);
        EXPECT_EQ(quint8(q[2]), 0x97);
        // The payload is taken as the bytes after the three-byte header, dropping the last two
        // bytes of each frame.
        dados << QString::fromLatin1(q.mid(3, q.size() - 5).toHex().toUpper());
    }
    EXPECT_EQ(dados, QStringList({"010201301F" "FF", "010246C9587C" "FF", "01024659BC" "FF",
                                  "0102465310" "1B12343C" "FF", "010246BE" "FF"}));
}

}
