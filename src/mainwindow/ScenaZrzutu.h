#pragma once
// Steps played on the running program for the screenshot script: each step
// "name[=argument]@seconds" runs that many seconds after the window is shown.
//   F1            the F1 key (petrol/gas switch)
//   rozlacz       Connect/Disconnect while connected
//   menu          opens the Connection menu
//   okna=FOLDER   opens the message-history and transmission-quality windows
//                 and saves a picture of each into the folder
//   zapisz=FILE   saves the controller's settings into a settings file
//   pokaz=NAME    shows a component by its name: a page (as its side button
//                 would, or directly when no button shows it), a secondary
//                 window, or a menu item (hidden ones included) is triggered
//   klik=NAME     clicks a button; "WINDOW/NAME" a button of a secondary window
//   zaznacz=NAME  ticks a check box, named as for klik
//   tak           answers the open question with Yes
//   wykres=VIEW   the map page with the map chart in that view, reached with
//                 its sub-tab and the chart's own buttons (ScenaZrzutu.cpp)
#include <QString>

class TFrmGui;

void UruchomSceneZrzutu(TFrmGui& okno, const QString& scena);
