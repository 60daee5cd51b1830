#pragma once
// Steps played on the running program for the screenshot script: each step
// "name[=argument]@seconds" runs that many seconds after the window is shown.
//   F1            the F1 key (petrol/gas switch)
//   rozlacz       Connect/Disconnect while connected
//   menu          opens the Connection menu
//   okna=FOLDER   opens the message-history and transmission-quality windows
//                 and saves a picture of each into the folder
//   zapisz=FILE   saves the controller's settings into a settings file
//   wykres=VIEW   shows the map page with the map chart in that view, reached
//                 with the chart's own buttons (ScenaZrzutu.cpp)
#include <QString>

class TFrmGui;

void UruchomSceneZrzutu(TFrmGui& okno, const QString& scena);
