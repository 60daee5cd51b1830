#include "PolaczenieInternetowe.h"

#include <QNetworkInformation>

bool CzyPolaczenieZInternetem() {
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return true;
    // Any network counts, as a workshop behind a proxy or a captive portal
    // still sends its reports; only a computer with no network at all is offline.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}
