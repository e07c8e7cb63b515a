/*
 * Reads and writes the CCTV settings file into the single TCFTV model, and owns that model and its
 * TConfigCFTV for the program's run. CarregaArquivo turns the file into lines and walks them with
 * one cursor, posicao_. proximoValor moves that cursor, proximoInteiro and proximaMarca build on
 * it, and posicionaSecao jumps it to a section header. Texto writes the keys in exactly the order
 * the loader takes them, so the two must change together. CriaCFTV and LiberaCFTV create and
 * destroy the pair and set the global CFTV pointer.
 */
#include "terminal/cctv/ConfigCFTV.h"
#include "terminal/cctv/CFTV.h"

#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/VekError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Owns the model the global CFTV pointer points into; it is destroyed through LiberaCFTV, which
// clears that pointer first.
std::unique_ptr<TCFTV> cftvGlobal;
// Holds a reference to *cftvGlobal, so it must be destroyed before the model.
std::unique_ptr<TConfigCFTV> configGlobal;

QString bandeira(bool b)
{
    // proximaMarca accepts only "1" as true, so any other text in the file reads as false.
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TConfigCFTV::TConfigCFTV(TCFTV& Cftv, const QString& Arquivo) : cftv_(Cftv), arquivo_(Arquivo)
{
    if (QFile::exists(arquivo_))
        Carrega();
}

QString TConfigCFTV::proximoValor()
{
    // The increment comes first, so a cursor on a header line reads the line after it, and each
    // call takes one line. Past the end, or on a line without '=', the value is empty.
    ++posicao_;
    if (posicao_ < 0 || posicao_ >= linhas_.size())
        return {};
    const QString& linha = linhas_[posicao_];
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    // Only the first '=' splits the line, and the value is not trimmed: "Senha=a=b " yields "a=b
    // ".
    return igual < 0 ? QString() : linha.mid(igual + 1);
}

int TConfigCFTV::proximoInteiro()
{
    bool ok = false;
    // Blank or non-numeric text reads as 0; for example "PortaHTTP=abc" gives 0.
    const int v = proximoValor().trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool TConfigCFTV::proximaMarca()
{
    return proximoValor().trimmed() == QLatin1String("1");
}

bool TConfigCFTV::posicionaSecao(const QString& Secao)
{
    // Each search starts at the first line and stops at the first match; when there is no match
    // the cursor stays where it was and the caller skips the section.
    for (qsizetype i = 0; i < linhas_.size(); ++i) {
        if (linhas_[i].trimmed() == Secao) {
            posicao_ = int(i);
            return true;
        }
    }
    return false;
}

void TConfigCFTV::CarregaArquivo(const QString& Arquivo)
{
    try {
        QFile f(Arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw VekError(f.errorString());
        // The file is read as 8-bit Windows text, the same encoding SalvaArquivo writes.
        QStringDecoder decodificador("windows-1252");
        QString texto = decodificador(f.readAll());
        // Removing the CRs first lets CRLF and LF files split the same way, and keeps a trailing
        // CR out of every value.
        texto.remove(QLatin1Char('\r'));
        linhas_ = texto.split(QLatin1Char('\n'));
        // A file without a "[CFTV]" line is refused before anything is applied; the empty message
        // leaves only the generic line in the error shown.
        if (std::none_of(linhas_.cbegin(), linhas_.cend(),
                         [](const QString& l) { return l.trimmed() == QLatin1String("[CFTV]"); }))
            throw VekError(QString());
        // It holds the devices' passwords: a file left readable by others is closed.
        if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Reading starts from the first line, and the general keys are taken from the lines right
        // after it by position only: the key names are never checked.
        posicao_ = 0;
        proximoValor();   // Versao
        cftv_.Ativado = proximaMarca();
        // A picture rate of 0 would stop the display; the windows offer 1 to 10.
        cftv_.FrameRate = qMax(1, proximoInteiro());
        // An invalid or zero switching time would read as 0; like the frame rate, it is raised to
        // 1.
        cftv_.TempoChaveamento = qMax(1, proximoInteiro());
        cftv_.Mensagens = proximaMarca();
        cftv_.CaminhoImagens = proximoValor();
        // Negative or invalid counts become 0 and large ones are capped at 1000, so a damaged file
        // cannot make the loop below run without bound.
        const int equipamentos = qBound(0, proximoInteiro(), 1000);
        if (equipamentos > 0)
            cftv_.PegaEquipamento(equipamentos - 1);
        for (int n = 0; n < equipamentos; ++n) {
            // A missing device section is skipped, and that device keeps the values it already
            // had.
            if (!posicionaSecao(QStringLiteral("[EQUIPAMENTO%1]").arg(n)))
                continue;
            TEquipamento& e = *cftv_.PegaEquipamento(n);
            e.Ativado = proximaMarca();
            const int modelo = proximoInteiro();
            // An unknown model number falls back to ModeloPadrao; for example, 12 becomes 2.
            e.Modelo = quint8(modelo >= 0 && modelo < TEquipamento::NumModelos ? modelo : TEquipamento::ModeloPadrao);
            e.Nome = proximoValor();
            e.IP = proximoValor();
            e.PortaHTTP = proximoInteiro();
            e.Usuario = proximoValor();
            e.Senha = proximoValor();
            e.Gravar = proximaMarca();
            e.CamerasAtivas = qBound(0, proximoInteiro(), TEquipamento::MaxCameras);
        }
        const int total = cftv_.TotalCameras();
        for (int n = 0; n < total; ++n) {
            if (!posicionaSecao(QStringLiteral("[CAMERA%1]").arg(n)))
                continue;
            TCamera& c = *cftv_.PegaCamera(n);
            c.Ativar = proximaMarca();
            c.Nome = proximoValor();
            const int ramal = proximoInteiro();
            // 0xFFFF means "no extension": CameraDoRamal ignores it and the camera window shows it
            // as empty. Values outside 16 bits also become "no extension".
            c.Ramal = quint16(ramal >= 0 && ramal <= 0xFFFF ? ramal : 0xFFFF);
            // The range 0 to 10 matches the display-time list in the camera window, whose index 0
            // is "Padrão".
            c.Tempo = qBound(0, proximoInteiro(), 10);
        }
        // Called once, after every device's IP, port and model are in place.
        cftv_.MontaUrls(TEquipamento::Snapshot);
    } catch (const VekError& e) {
        QString texto = QStringLiteral("Erro ao abrir arquivo .ini");
        if (!e.message().isEmpty())
            texto += QStringLiteral("\r\n") + e.message();
        Mensagens().error(texto);
    }
}

QString TConfigCFTV::Texto() const
{
    QStringList l;
    // Each entry is "key=value". The keys only help people reading the file, since the loader goes
    // by position.
    auto valor = [&l](const char* nome, const QString& v) { l << QLatin1String(nome) + QLatin1Char('=') + v; };
    l << QStringLiteral("[CFTV]");
    // The value is always "1.0.0"; the loader skips this line without checking it.
    valor("Versao", QStringLiteral("1.0.0"));
    valor("Ativado", bandeira(cftv_.Ativado));
    valor("FrameRate", QString::number(cftv_.FrameRate));
    valor("TempoChaveamento", QString::number(cftv_.TempoChaveamento));
    valor("Mensagens", bandeira(cftv_.Mensagens));
    valor("CaminhoImagens", cftv_.CaminhoImagens);
    // The loader bounds this count to 1000 and uses it to find the device sections.
    valor("EquipamentosCount", QString::number(cftv_.Count()));
    for (int n = 0; n < cftv_.Count(); ++n) {
        const TEquipamento& e = *cftv_.Equipamento(n);
        l << QStringLiteral("[EQUIPAMENTO%1]").arg(n);
        valor("Ativado", bandeira(e.Ativado));
        valor("Modelo", QString::number(e.Modelo));
        valor("Nome", e.Nome);
        valor("IP", e.IP);
        valor("PortaHTTP", QString::number(e.PortaHTTP));
        valor("Usuario", e.Usuario);
        valor("Senha", e.Senha);
        valor("Gravar", bandeira(e.Gravar));
        valor("CamerasAtivas", QString::number(e.CamerasAtivas));
    }
    const int total = cftv_.TotalCameras();
    for (int n = 0; n < total; ++n) {
        // A const_cast is used because a non-const PegaCamera is called here; the camera is only
        // read.
        const TCamera& c = *const_cast<TCFTV&>(cftv_).PegaCamera(n);
        l << QStringLiteral("[CAMERA%1]").arg(n);
        valor("Ativar", bandeira(c.Ativar));
        valor("Nome", c.Nome);
        valor("Ramal", QString::number(c.Ramal));
        valor("Tempo", QString::number(c.Tempo));
    }
    // Lines end in CRLF, including the last one; CarregaArquivo strips the CRs when reading.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool TConfigCFTV::SalvaArquivo(const QString& Arquivo)
{
    try {
        // Uses the same 8-bit encoding the loader decodes.
        QStringEncoder codificador("windows-1252");
        const QByteArray dados = codificador(Texto());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a throw
        // before commit leaves the old file untouched.
        QSaveFile f(Arquivo);
        if (!f.open(QIODevice::WriteOnly))
            throw VekError(f.errorString());
        // Permissions are set before any byte is written, so the passwords never sit in a file
        // others can read.
        if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw VekError(QStringLiteral("Não foi possível proteger o arquivo."));
        // A buffered write that fails only when flushed would still be committed.
        if (f.write(dados) != dados.size() || !f.flush() || !f.commit())
            throw VekError(f.errorString());
        return true;
    } catch (const VekError& e) {
        Mensagens().error(QStringLiteral("Erro ao salvar arquivo .ini\r\n") + e.message());
        return false;
    }
}

QString ArquivoCFTV()
{
    // The folder is joined to the name with no separator added, so the folder string has to end
    // with one.
    const QString pasta = PastaDadosPrograma();
    return pasta + QLatin1String(TConfigCFTV::NomeArquivo);
}

void CriaCFTV()
{
    // A second call replaces the earlier model and settings instead of keeping two sets.
    LiberaCFTV();
    cftvGlobal = std::make_unique<TCFTV>();
    CFTV = cftvGlobal.get();
    // Created after the model it refers to; its constructor loads the file into that model at
    // once.
    configGlobal = std::make_unique<TConfigCFTV>(*cftvGlobal, ArquivoCFTV());
}

void LiberaCFTV()
{
    // The settings go first because they refer to the model. CFTV is cleared before the model is
    // destroyed, so it never points at freed memory.
    configGlobal.reset();
    CFTV = nullptr;
    cftvGlobal.reset();
}

TConfigCFTV* ConfigCFTV()
{
    return configGlobal.get();
}
