<map version="1.0.1">
<!-- As a desktop mind-map program saves one: a rich-text title, hooks, fonts, edges and attributes it alone knows. -->
<node CREATED="1700000000000" ID="ID_1" MODIFIED="1700000000000" TEXT="Trip">
<hook NAME="MapStyle"/>
<node CREATED="1700000000000" FOLDED="true" ID="ID_2" POSITION="right" TEXT="Packing" BACKGROUND_COLOR="#ff0000">
<icon BUILTIN="flag-green"/>
<icon BUILTIN="idea"/>
<edge STYLE="bezier"/>
<font NAME="SansSerif" SIZE="12"/>
<node ID="ID_3" TEXT="Tent"/>
</node>
<node ID="ID_4" POSITION="left" HGAP="-120" VSHIFT="30">
<richcontent TYPE="NODE"><html><head></head><body><p>Route <b>north</b></p></body></html></richcontent>
<richcontent TYPE="NOTE"><html><head></head><body><p>Day one</p><p>Day two</p></body></html></richcontent>
<arrowlink DESTINATION="ID_3" ENDARROW="Default"/>
<arrowlink DESTINATION="ID_404"/>
<attribute NAME="km" VALUE="40"/>
</node>
</node>
</map>
