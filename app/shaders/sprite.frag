#version 330 core
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform vec4 uColor;

out vec4 fragColor;

void main() {
  fragColor = vColor * uColor * texture(uTexture, vUv);
}
