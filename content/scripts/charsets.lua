-- The characters each language may contain (names, typed text, the fonts built for it), the
-- characters that may not start or end a line in Chinese, Japanese and Korean, the bracket pairs
-- and the punctuation that Arabic lines keep in their right-to-left runs. The engine turns each
-- string into a set of code points; the font builder renders the bitmap fonts for them. Every
-- language's set ends with the ASCII punctuation, which the console, script errors and file names
-- use whatever the language.

local latin = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿĄąĆćĘęŁłŃńŚśŹźŻżŐőŰűİıŞşĞğŒœŸАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё€–—‘’‚“”„…•"

function GetCharSet() return latin end

function GetChineseCharSet() return "简体中文繁體正在加载載入。三上为了人从住供出击台守尔岛座建征恩抵指挡挥敌新机来每沃海涌特甲电的程筑继续网能退选里量霍项！，：、．；？（）「」『』【】《》〈〉・ー～…!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end
function GetChineseForbStartChars() return "。、，．：；？！）」』】》〉・ー～…" end
function GetChineseForbEndChars() return "（「『【《〈" end

-- No traditional Chinese table ships with the sample game; its fonts share the simplified set.
function GetChineseTraditionalCharSet() return GetChineseCharSet() end
function GetChineseTraditionalForbStartChars() return GetChineseForbStartChars() end
function GetChineseTraditionalForbEndChars() return GetChineseForbEndChars() end

function GetJapaneseCharSet() return "イュ日本語読み込中ニポズ完言、。いうかけしすだつづてのはべよらるをォオカゲシトプホムメョルンヴー三了力動島建指揮敵新来機海物終網退防電！：，．；？（）「」『』【】《》〈〉・～…!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end
function GetJapaneseForbStartChars() return "。、，．：；？！）」』】》〉・ー～…ぁぃぅぇぉっゃゅょァィゥェォッャュョ" end
function GetJapaneseForbEndChars() return "（「『【《〈" end

function GetKoreanCharSet() return "…한국어불러중건게계냈는다대든라력료른를리막망메모물바보새서섬세션속아에여오옵은을의임적전종준지쳐카트하홀휘힘.,!?:;()/-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end
function GetKoreanForbStartChars() return ".,!?:;)" end
function GetKoreanForbEndChars() return "(" end

function GetThaiCharSet() return "กขคงจชญดตทนบพฟมยรลวศสหอฮะัาีืุูเโใไ่้์ฃฅฆฉซฌฎฏฐฑฒณถธปผฝภฤฦษฬฯำิึฺ฿แๅๆ็๊๋ํ๎๏๐๑๒๓๔๕๖๗๘๙๚๛!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end

function GetArabicCharSet() return "ءآأئابةتثجحخدرزشصطعفقكلمنهوىيُِؤإذسضظغـًٌٍَّْ٠١٢٣٤٥٦٧٨٩ﹰﹱﹲﹳﹴﹶﹷﹸﹹﹺﹻﹼﹽﹾﹿﺀﺁﺂﺃﺄﺅﺆﺇﺈﺉﺊﺋﺌﺍﺎﺏﺐﺑﺒﺓﺔﺕﺖﺗﺘﺙﺚﺛﺜﺝﺞﺟﺠﺡﺢﺣﺤﺥﺦﺧﺨﺩﺪﺫﺬﺭﺮﺯﺰﺱﺲﺳﺴﺵﺶﺷﺸﺹﺺﺻﺼﺽﺾﺿﻀﻁﻂﻃﻄﻅﻆﻇﻈﻉﻊﻋﻌﻍﻎﻏﻐﻑﻒﻓﻔﻕﻖﻗﻘﻙﻚﻛﻜﻝﻞﻟﻠﻡﻢﻣﻤﻥﻦﻧﻨﻩﻪﻫﻬﻭﻮﻯﻰﻱﻲﻳﻴﻵﻶﻷﻸﻹﻺﻻﻼ،؛؟!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end
function GetArabicPunctuationChars() return "،؛؟.!:()" end

function GetOpenParenthesisChars() return "([{（「『【《〈" end
function GetCloseParenthesisChars() return ")]}）」』】》〉" end
