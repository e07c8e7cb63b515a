/*
 * Keeps the CCTV devices as owned TEquipamento objects and maps a flat camera index onto them:
 * each device contributes its first CamerasAtivas cameras, in list order. PegaCamera and
 * EquipamentoDaCamera walk the list subtracting each device's count, and TotalCameras,
 * CamerasAtivadas and ProximaCameraAtiva use the same numbering, so the indices they return agree
 * while no CamerasAtivas changes. The notifier is a function-local static, created on first use.
 */
#include "terminal/cctv/CFTV.h"

TCFTV* CFTV = nullptr;

TAvisoCFTV& TAvisoCFTV::Instancia()
{
    static TAvisoCFTV aviso;
    return aviso;
}

TEquipamento* TCFTV::PegaEquipamento(int Indice)
{
    if (Indice < 0)
        return nullptr;
    // Every missing device up to it is created, so a device's data never
    // lands on another position.
    while (Indice >= Count())
        AdicionaEquipamento();
    // Each device is held by unique_ptr, so pointers to it survive later appends;
    // RemoveEquipamento destroys it.
    return equipamentos_[size_t(Indice)].get();
}

const TEquipamento* TCFTV::Equipamento(int Indice) const
{
    return Indice >= 0 && Indice < Count() ? equipamentos_[size_t(Indice)].get() : nullptr;
}

TEquipamento* TCFTV::AdicionaEquipamento()
{
    equipamentos_.push_back(std::make_unique<TEquipamento>());
    return equipamentos_.back().get();
}

void TCFTV::RemoveEquipamento(int Indice)
{
    if (Indice >= 0 && Indice < Count())
        equipamentos_.erase(equipamentos_.begin() + Indice);
}

TEquipamento* TCFTV::EquipamentoDaCamera(int Indice)
{
    if (Indice < 0)
        return nullptr;
    for (const auto& e : equipamentos_) {
        // Example: with devices of 4 and 8 active cameras, index 6 fails here for the first (6 ≥
        // 4), becomes 2, and returns the second device.
        if (Indice < e->CamerasAtivas)
            return e.get();
        Indice -= e->CamerasAtivas;
    }
    return nullptr;
}

TCamera* TCFTV::PegaCamera(int Indice)
{
    if (Indice < 0)
        return nullptr;
    for (const auto& e : equipamentos_) {
        if (Indice < e->CamerasAtivas)
            return &e->Cameras[size_t(Indice)];
        Indice -= e->CamerasAtivas;
    }
    return nullptr;
}

int TCFTV::TotalCameras() const
{
    int total = 0;
    for (const auto& e : equipamentos_)
        total += e->CamerasAtivas;
    return total;
}

QList<int> TCFTV::CamerasAtivadas() const
{
    QList<int> r;
    int indice = 0;
    for (const auto& e : equipamentos_)
        for (int i = 0; i < e->CamerasAtivas; ++i, ++indice)
            if (e->Cameras[size_t(i)].Ativar)
                r << indice;
    return r;
}

QString TCFTV::ModeloCamera(int Indice) const
{
    // The const_cast only reuses the lookup, which changes nothing.
    const TEquipamento* e = const_cast<TCFTV*>(this)->EquipamentoDaCamera(Indice);
    return e ? TEquipamento::NomeModelo(e->Modelo) : QString();
}

void TCFTV::MontaUrls(int Tipo)
{
    for (const auto& e : equipamentos_) {
        // The device address is always a snapshot of its camera 1, whatever Tipo is.
        e->Url = UrlCamera(*e, TEquipamento::Snapshot, 1);
        for (int i = 0; i < e->CamerasAtivas; ++i)
            e->Cameras[size_t(i)].Url = UrlCamera(*e, Tipo, i + 1);
    }
    // Flat indices may now point to different cameras, so the cycle restarts at the first.
    CameraAtual = 0;
}

int TCFTV::ProximaCameraAtiva(int Atual)
{
    const int total = TotalCameras();
    for (int i = 1; i <= total; ++i) {
        // The double modulo keeps n in [0, total) for a negative Atual: Atual -1 with total 5
        // gives 0 at i = 1. With total 0, the loop never divides.
        const int n = ((Atual + i) % total + total) % total;
        if (const TCamera* c = PegaCamera(n); c && c->Ativar)
            return n;
    }
    // This 0 is also returned with no cameras at all, and camera 0 need not be ticked.
    return 0;
}

int TCFTV::PeriodoChaveamento(int Indice)
{
    const TCamera* c = PegaCamera(Indice);
    const int segundos = c && c->Tempo > 0 ? c->Tempo : TempoChaveamento;
    // Tempo 0 with TempoChaveamento 7 gives 7000; a value of 0 or below still yields 1000.
    return qMax(1, segundos) * 1000;
}

int TCFTV::PeriodoSnapshot(int FrameRate)
{
    // The division is integer: 3 pictures a second gives 333 ms, and 0 or less gives 1000.
    return 1000 / qMax(1, FrameRate);
}

bool TCFTV::AplicaMarcas(const QList<bool>& Marcas)
{
    // The limit is checked before any change, so a refusal leaves every device as it was. Ticks
    // past Count() are ignored, and devices past the ticks keep their state.
    if (Marcas.count(true) > MaxAtivos)
        return false;
    for (int i = 0; i < qMin(int(Marcas.size()), Count()); ++i)
        equipamentos_[size_t(i)]->Ativado = Marcas[i];
    return true;
}

TEquipamento* TCFTV::NovoEquipamento()
{
    TEquipamento* e = AdicionaEquipamento();
    // Count() taken after the append is the new device's 1-based position.
    e->Nome = QStringLiteral("Equipamento%1").arg(Count());
    e->Ativado = true;
    return e;
}
