/*
 * Tests the firmware-update helpers. `ValidaHex` returns an empty string for a well-formed Intel
 * HEX file and otherwise a message, which the cases match by a Portuguese fragment. `Gravacao`
 * maps a device index, a port, a file and a low-speed flag to the flashing program and its
 * argument list. `DispositivoDoModelo` maps a connected model byte to a device index or -1, and
 * `NomeDispositivo` gives a name for each index below `Dispositivos`.
 */
#include "programming/extcommands/AtualizacaoFirmware.h"

#include <gtest/gtest.h>

namespace {

using namespace AtualizacaoFirmware;

// Two data records and the end record, checksums right.
const QByteArray HexBom = ":10010000214601360121470136007EFE09D2190140\r\n"
                          ":100110002146017E17C20001FF5F16002148011928\r\n"
                          ":00000001FF\r\n";

TEST(AtualizacaoFirmware, HexFileIsCheckedRecordByRecord)
{
    // The file is accepted with CRLF line endings and, on the next line, with bare LF.
    EXPECT_EQ(ValidaHex(HexBom), QString());
    EXPECT_EQ(ValidaHex(QByteArray(HexBom).replace("\r\n", "\n")), QString());

    // Each case pairs a broken file with a text fragment expected somewhere in the returned
    // message.
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* trecho;
    } casos[] = {
        {"bad checksum", QByteArray(HexBom).replace("D2190140", "D2190141"), "soma de verificação"},
        {"truncated: no end record", HexBom.left(HexBom.indexOf(":00000001FF")), "incompleto"},
        {"truncated line", QByteArray(HexBom).replace(":100110002146017E17C20001FF5F16002148011928", ":1001100021460"),
         "incompleto"},
        {"not hex", QByteArray("MZ\x90\x00 not a hex file\n"), "Intel HEX"},
        {"empty", QByteArray(), "não contém"},
        {"unknown record type", QByteArray(":0000000AF6\r\n:00000001FF\r\n"), "tipo de registro"},
        {"data after the end", HexBom + ":10010000214601360121470136007EFE09D2190140\r\n", "depois do registro final"},
        {"non-hex digits", QByteArray(":10010000214601360121470136007EFE09D21901G0\r\n:00000001FF\r\n"), "hexadecimais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The full message is printed on failure, so a reworded message shows what changed.
        EXPECT_TRUE(ValidaHex(c.conteudo).contains(QString::fromUtf8(c.trecho))) << ValidaHex(c.conteudo).toStdString();
    }
}

TEST(AtualizacaoFirmware, EachFamilyGetsItsProgramAndArgumentList)
{
    // The file path contains a blank, so each expected list checks it is passed as one argument.
    const QString porta = QStringLiteral("/dev/ttyUSB0"), arquivo = QStringLiteral("/tmp/a b/FIRMWARE.HEX");
    struct Caso {
        int indice;
        bool baixa;
        const char* programa;
        QStringList argumentos;
    } casos[] = {
        {0, false, "lpc21isp", {"-hex", arquivo, porta, "19200", "20000"}},
        {3, true, "lpc21isp", {"-hex", arquivo, porta, "19200", "20000"}},
        {4, false, "lpc21isp", {"-hex", arquivo, porta, "14400", "3579"}},
        {5, false, "lpc21isp", {"-hex", arquivo, porta, "14400", "3579"}},
        {6, false, "stm32flash", {"-b", "115200", "-w", arquivo, "-v", "-g", "0x0", porta}},
        {8, true, "stm32flash", {"-b", "9600", "-w", arquivo, "-v", "-g", "0x0", porta}},
        {12, false, "stm32flash", {"-b", "115200", "-w", arquivo, "-v", "-g", "0x0", porta}},
        {14, false, "stm32flash", {"-b", "115200", "-w", arquivo, "-v", "-g", "0x0", porta}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        // In the table, the flag changes the stm32flash baud from 115200 to 9600 at index 8. Index
        // 3 with the flag set gets the same lpc21isp arguments as index 0.
        const Gravador g = Gravacao(c.indice, porta, arquivo, c.baixa);
        EXPECT_EQ(g.Programa, QString::fromLatin1(c.programa));
        EXPECT_EQ(g.Argumentos, c.argumentos);
    }
    // A path with blanks or shell characters stays one argument.
    const QString estranho = QStringLiteral("/tmp/x\"; rm -rf ~; echo \".hex");
    // Arguments are a list, not a shell line, so quotes and semicolons reach the program unchanged
    // as element 1.
    EXPECT_EQ(Gravacao(1, porta, estranho, false).Argumentos.at(1), estranho);
}

TEST(AtualizacaoFirmware, ConnectedModelPreselectsItsDevice)
{
    // Each pair is a model byte and the device index it preselects; the last model maps to -1,
    // meaning no device.
    const std::pair<quint8, int> casos[] = {{0x20, 14}, {0x21, 6}, {0x22, 6}, {0x23, 6},
                                            {0x24, 13}, {0x25, 14}, {0x26, 13}, {0x13, -1}};
    for (auto [modelo, dispositivo] : casos)
        EXPECT_EQ(DispositivoDoModelo(modelo), dispositivo) << int(modelo);
    // Every index from 0 to `Dispositivos - 1` must have a non-empty name.
    for (int i = 0; i < Dispositivos; ++i)
        EXPECT_FALSE(NomeDispositivo(i).isEmpty()) << i;
}

}
