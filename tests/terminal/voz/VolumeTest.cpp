#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "platform/som/MisturadorSom.h"
#include "terminal/ui/FrmVolume.h"
#include "terminal/voz/EscolhaMisturador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// A mixer of fixed devices; records every write.
class MisturadorFalso : public TMisturadorSom {
public:
    struct Destino {
        QString Nome;
        QStringList Conexoes;
    };
    struct Escrita {
        int d, c, esq, dir;
        bool mudo;
        bool operator==(const Escrita&) const = default;
    };
    QList<QList<Destino>> Placas;
    std::map<std::pair<int, int>, Nivel> Niveis;   // of the selected device
    QList<Escrita> Escritas;
    int Atual = -1;

    int Dispositivos() const override { return int(Placas.size()); }
    QString NomeDispositivo(int d) const override { return QStringLiteral("Placa %1").arg(d); }
    bool Seleciona(int d) override
    {
        Atual = d >= 0 && d < Dispositivos() ? d : -1;
        return Atual >= 0;
    }
    int Selecionado() const override { return Atual; }
    int Destinos() const override { return Atual < 0 ? 0 : int(Placas[Atual].size()); }
    QString NomeDestino(int d) const override { return d >= 0 && d < Destinos() ? Placas[Atual][d].Nome : QString(); }
    QStringList Conexoes(int d) const override { return d >= 0 && d < Destinos() ? Placas[Atual][d].Conexoes : QStringList(); }
    Nivel LeNivel(int d, int c) const override
    {
        auto it = Niveis.find({d, c});
        return it == Niveis.end() ? Nivel{} : it->second;
    }
    void DefineNivel(int d, int c, int esq, int dir, bool mudo) override
    {
        Escritas.append({d, c, esq, dir, mudo});
        if (auto it = Niveis.find({d, c}); it != Niveis.end())
            it->second = {esq, dir, mudo, false, false};
    }
    QStringList Listagem() const override { return {QStringLiteral("Número da Placa : 0")}; }
};

// A card whose playback has a master, two microphones and the PCM, and whose
// recording has a microphone and a line input.
std::unique_ptr<MisturadorFalso> placaComum(bool comGravacao = true)
{
    auto m = std::make_unique<MisturadorFalso>();
    QList<MisturadorFalso::Destino> destinos{{QStringLiteral("Playback Control"),
                                              {QStringLiteral("PCM"), QStringLiteral("Mic"), QStringLiteral("Front Mic")}}};
    if (comGravacao)
        destinos.append({QStringLiteral("Record Control"), {QStringLiteral("Mic"), QStringLiteral("Line")}});
    m->Placas = {destinos};
    for (auto linha : {std::pair(0, -1), std::pair(0, 2), std::pair(1, 0)})
        if (comGravacao || linha.first == 0)
            m->Niveis[linha] = {1000, 1000, false, false, false};
    return m;
}

class JanelaVolume : public ::testing::Test {
protected:
    void SetUp() override { vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini"))); }
    TRConfVoz& conf() { return (*vek)->ConfVoz; }

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    std::unique_ptr<VekScope> vek;
};

// A first opening takes device 0, the last microphone of each destination,
// and sets the recording input and loudspeaker to position 32000 (loudspeaker
// muted, input on) and the playback volume unmuted.
TEST_F(JanelaVolume, PrimeiraAberturaSeConfigura)
{
    auto m = placaComum();
    MisturadorFalso& f = *m;
    TfrmVolume j(std::move(m));
    j.show();
    EXPECT_EQ(conf().MixerID, 0);
    EXPECT_EQ(conf().PlayID, 0);
    EXPECT_EQ(conf().VolumeID, -1);
    EXPECT_EQ(conf().AltaVozID, 2);
    EXPECT_EQ(conf().RecID, 1);
    EXPECT_EQ(conf().GravacaoID, 0);
    EXPECT_EQ(j.cmbAltaVoz->currentText(), QStringLiteral("Front Mic"));
    using E = MisturadorFalso::Escrita;
    EXPECT_TRUE(f.Escritas.contains(E{1, 0, 33535, 33535, true}));
    EXPECT_TRUE(f.Escritas.contains(E{0, 2, 33535, 33535, true}));
    ASSERT_FALSE(f.Escritas.isEmpty());
    EXPECT_FALSE(f.Escritas.last().mudo);
    EXPECT_EQ(f.Escritas.last().d, 0);
    EXPECT_EQ(f.Escritas.last().c, -1);
    // Read back from the mixer once shown.
    EXPECT_EQ(j.tkbAltaVoz->value(), 32000);
    EXPECT_TRUE(j.ckbAltaVoz->isChecked());
    EXPECT_TRUE(j.ckbGravacao->isChecked());
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
}

// A chosen device is not configured again; moving a bar writes its level,
// and a change made elsewhere moves the bar without being written back.
TEST_F(JanelaVolume, BarrasEscrevemEMudancasDeForaSoAparecem)
{
    conf().MixerID = 0;
    auto m = placaComum();
    MisturadorFalso& f = *m;
    TfrmVolume j(std::move(m));
    j.show();
    EXPECT_TRUE(f.Escritas.isEmpty());
    EXPECT_EQ(j.tkbVolume->value(), 65535 - 1000);

    j.tkbVolume->setValue(5535);
    ASSERT_EQ(f.Escritas.size(), 1);
    EXPECT_EQ(f.Escritas[0], (MisturadorFalso::Escrita{0, -1, 60000, 60000, false}));
    j.ckbVolume->setChecked(true);
    ASSERT_EQ(f.Escritas.size(), 2);
    EXPECT_TRUE(f.Escritas[1].mudo);

    f.Niveis[{0, -1}] = {40000, 40000, false, false, false};
    emit f.Mudou();
    EXPECT_EQ(j.tkbVolume->value(), 25535);
    EXPECT_FALSE(j.ckbVolume->isChecked());
    EXPECT_EQ(f.Escritas.size(), 2);
}

// Without a recording destination its indexes stay -1 and its controls show
// "Indisponível"; with no device at all the indexes go to -1 and the device
// setting stays.
TEST_F(JanelaVolume, SemGravacaoESemDispositivo)
{
    {
        TfrmVolume j(placaComum(false));
        j.show();
        EXPECT_EQ(conf().RecID, -1);
        EXPECT_EQ(conf().GravacaoID, -1);
        EXPECT_TRUE(j.lbSemGravacao->isVisible());
        EXPECT_FALSE(j.tkbGravacao->isVisible());
        EXPECT_FALSE(j.lbSemVolume->isVisible());
    }
    conf().MixerID = 3;
    conf().PlayID = conf().RecID = conf().VolumeID = conf().AltaVozID = conf().GravacaoID = 7;
    TfrmVolume j(std::make_unique<MisturadorFalso>());
    j.show();
    EXPECT_EQ(j.cmbMixer->count(), 0);
    EXPECT_EQ(conf().MixerID, 3);
    for (int id : {conf().PlayID, conf().RecID, conf().VolumeID, conf().AltaVozID, conf().GravacaoID})
        EXPECT_EQ(id, -1);
}

TEST(EscolhaMisturador, MicrofonePeloNome)
{
    const struct {
        QStringList conexoes;
        int esperado;
    } casos[] = {
        {{}, -1},
        {{QStringLiteral("PCM"), QStringLiteral("Line")}, -1},
        {{QStringLiteral("Microfone"), QStringLiteral("CD")}, 0},
        {{QStringLiteral("Mic"), QStringLiteral("PCM"), QStringLiteral("Front Mic Boost")}, 2},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConexaoMicrofone(c.conexoes), c.esperado) << c.conexoes.join(',').toStdString();
}

// "Salvar" writes the listing line by line, replacing an older file.
TEST(JanelaPlacaSom, SalvaAListagem)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("placas.txt"));
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write(QByteArray(500, 'x'));
    velho.close();
    TfrmPlacaSom j({QStringLiteral("Número da Placa : 0"), QStringLiteral("        Nome do Produto: Placa")});
    j.Salva(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Número da Placa : 0\n        Nome do Produto: Placa\n"));
}

} // namespace
